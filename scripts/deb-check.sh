#!/usr/bin/env bash
# @file Builds the Debian package and installs it on a fresh Debian 12 machine, then plays level 1
# headless there from an unrelated folder: the check that a newcomer can install and play.
#   scripts/deb-check.sh            (as root, from the repository; commits are not needed)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-6}
build=${BUILD:-build-deb}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_TESTS=OFF -DQUILLON_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
command -v dpkg-shlibdeps >/dev/null || { echo "deb-check: needs dpkg-shlibdeps (apt-get install dpkg-dev)" >&2; exit 2; }
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/quillon_*.deb | head -n 1)
echo "deb-check: built $deb"
dpkg-deb --info "$deb" | sed -n 's/^ *Depends:/deb-check: depends on:/p'

# The fresh machine gets the package through its copy of the shared folder.
carry=$(mktemp -d /tmp/quillon-deb-check.XXXXXX)
trap 'rm -rf "$carry"' EXIT
cp "$deb" "$carry/quillon.deb"
play='apt-get update -q >/dev/null && apt-get install -y -q /work/shared/quillon.deb >/dev/null &&
  command -v quillon quillon-tool quillon-author && cd /tmp &&
  quillon --headless --data-dir /tmp/q --level 1 --play "right"'
FRESH_SHARED="$carry" ../shared/tools/fresh-debian-run "$play"
