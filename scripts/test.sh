#!/usr/bin/env bash
# Builds with warnings as errors and runs every test; --sanitize does the same under
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits with CTest's status.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

case "${1:-}" in
  "") preset=ci ;;
  --sanitize) preset=asan ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

scripts/build.sh "$preset"
exec ctest --preset "$preset" --parallel "$(nproc)"
