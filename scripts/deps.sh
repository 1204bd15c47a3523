#!/usr/bin/env bash
# Installs the Debian packages the build, the game window and the tests need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang-14
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libpng-dev libstb-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  xvfb xauth
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
