#!/usr/bin/env bash
# Builds the browser version into build-web/ and serves its site folder.
#   bash scripts/web.sh [--host ADDR] [--port N] [--no-serve]
# --host 0.0.0.0 lets a phone on the same network open http://THIS-MACHINE:8080/.
set -euo pipefail
cd "$(dirname "$0")/.."

host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) [ $# -ge 2 ] || { echo "web.sh: --host needs an address" >&2; exit 2; }; host="$2"; shift 2 ;;
    --port) [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }; port="$2"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (use --host ADDR, --port N, --no-serve)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port must be a number (got $port)" >&2; exit 2 ;; esac

# The toolchain comes from Debian: emscripten with its JavaScript parser, stb for text and pictures.
bash scripts/install-missing.sh emscripten node-acorn libstb-dev cmake ninja-build python3 nodejs

# emcc runs acorn with whatever node is first on PATH; Debian keeps acorn in /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
# The variant with threads is a build of its own inside (build-web/threads); it goes first so
# that the two never share the cores, and takes the same number of jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
cmake --build build-web --target quillon-web-threads
cmake --build build-web
echo "Built build-web/site/"

if [ "$serve" = 1 ]; then
  exec node scripts/serve.mjs --host "$host" --port "$port" --root build-web/site
fi
