#!/usr/bin/env bash
# Regenerates the five level packs, the best-move table and the report from the fixed seed.
# Every stage is resumable: run it again after a stop and finished rooms are kept.
# Usage: authoring/regenerate.sh BUILD_DIR [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory with quillon-author built}
threads=${2:-$(nproc)}
author="$build/authoring/cli/quillon-author"
work=authoring/work

# Runs one command of the pipeline and says how long it took.
run() {
  local start=$SECONDS
  "$author" "$@"
  echo "regenerate: $1 ${*:2:4} ... took $((SECONDS - start)) s, $SECONDS s in all" >&2
}

# Stage 1: candidate rooms per pack. The "deep" runs climb far longer to reach the largest
# published counts; they use seeds of their own.
run generate --pack Entrance --rooms 600 --work "$work" --threads "$threads"
run generate --pack Easy --rooms 600 --work "$work" --threads "$threads"
run generate --pack Medium --rooms 400 --work "$work" --threads "$threads"
run generate --pack Medium --rooms 8 --climb 600 --seed 7001 --tag deep --work "$work" --threads "$threads"
run generate --pack Hard --rooms 7 --work "$work" --threads "$threads"
run generate --pack Hard --rooms 300 --climb 20 --seed 7007 --tag quick --work "$work" --threads "$threads"
run generate --pack Hard --rooms 8 --climb 600 --seed 7002 --tag deep --work "$work" --threads "$threads"
# Room 6 of the deep run climbs on (its first 400 steps replay exactly, then it goes further).
run generate --pack Hard --first 6 --rooms 7 --climb 1500 --seed 7002 --tag deep-long --work "$work" --threads "$threads"
run generate --pack Hard --rooms 6 --climb 400 --seed 7008 --tag deep2 --shape 5,6,4,4,40,64,0 --budget-mib 512 \
  --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 41 --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 283 --climb 30 --seed 7004 --tag quick --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 200 --climb 10 --seed 7010 --tag small --shape 3,4,3,4,16,32,0 --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 12 --climb 1000 --seed 7003 --tag deep --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 2 --climb 400 --seed 7005 --tag deep2 --shape 5,6,4,4,40,64,0 --budget-mib 512 \
  --work "$work" --threads "$threads"
run generate --pack Extreme --rooms 6 --climb 800 --seed 7006 --tag deep3 --boxes 8-9 --work "$work" --threads "$threads"
run generate --pack Extreme --first 1 --rooms 7 --climb 1500 --seed 7014 --tag deep6 --work "$work" --threads "$threads"
run generate --pack Extreme --first 1 --rooms 7 --climb 600 --seed 7013 --tag deep5 --shape 5,6,4,4,40,64,0 --budget-mib 512 \
  --work "$work" --threads "$threads"
run generate --pack Extreme --first 1 --rooms 8 --climb 1200 --seed 7009 --tag deep4 --work "$work" --threads "$threads"
# Room 7 of the first deep run comes within ten moves of the largest count and stays at 456
# however long its blocks climb; a climb one cell at a time (walls opened or closed, targets
# moved) takes it past the largest count, 466. Seed 7106 is the chain that got there first in a
# run of 14 chains from seed 7100; run alone it repeats the same climb (about 3 minutes).
run refine --pack Extreme --from deep --room 7 --goal 466 --climb 4000 --seed 7106 --chains 1 \
  --budget-mib 512 --tag refined --work "$work"
# Level 601 (18 moves, the Extreme pack's smallest count): the 32 starts a room samples per
# layer leave boxes standing on their targets; the whole 18-move layer of this room holds one
# that pushes all seven.
run start --pack Extreme --from small --room 145 --moves 18 --tag opening --work "$work"

# Stage 2: choose the 750 levels, prove each again with the forward solver, write the packs.
run select --work "$work" --out assets/levels --threads "$threads"
# Stage 3: the best-move table and the report.
run table --packs assets/levels --out progress/OriginalLevelBestMove2.cpp
run report --packs assets/levels --work "$work" --out authoring/report.md
if command -v gnuplot >/dev/null; then gnuplot authoring/report.gnuplot; fi
# The level list's thumbnails, when the build has the tool that draws them.
tool="$build/app/tool/quillon-tool"
if [ -x "$tool" ]; then
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$tool" captureLevelImage --data-dir assets/LevelImages --from 1 --to 750
else
  echo "regenerate: $tool is not built; draw the thumbnails with captureLevelImage (see the README)" >&2
fi
