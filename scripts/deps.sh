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
bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
