#!/usr/bin/env bash
# Builds the game and its tests with one CMake preset (default: dev), after installing whatever
# packages are missing.
# Usage: scripts/build.sh [dev|ci|asan]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset="${1:-dev}"
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
