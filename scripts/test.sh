#!/usr/bin/env bash
# Checks the folders' layer order, builds with warnings as errors and runs every test; --sanitize does the same under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits with CTest's status.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

case "${1:-}" in
  "") preset=ci ;;
  --sanitize) preset=asan ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

# An include against the folders' layer order fails the run before anything is built.
scripts/check-layers.sh
scripts/check-layers.sh --self-test
scripts/build.sh "$preset"
# The window tests need a display: without one, ctest runs inside a virtual X server (Mesa draws
# in software there).
display=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
exec "${display[@]}" ctest --preset "$preset" --parallel "$(nproc)"
