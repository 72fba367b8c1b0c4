#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing; --fuzz adds what
# the fuzz targets need (clang and its libFuzzer runtime).
# Usage: scripts/install-deps.sh [--fuzz]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window: SDL2, OpenGL through epoxy, stb_truetype and stb_image_write, the game's fonts
  # (rounded Quicksand and Comfortaa, DejaVu where they are missing)
  libsdl2-dev libepoxy-dev libstb-dev fonts-quicksand fonts-comfortaa fonts-dejavu-core
  # the window tests on a machine without a display: a virtual X server and Mesa's software GL
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
