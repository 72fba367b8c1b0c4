#!/usr/bin/env bash
# Builds the game (dev preset) and runs it; arguments go to mergeshot unchanged.
# Usage: scripts/play.sh [mergeshot options...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh dev
# There is no window backend yet, so by default the game plays ten seconds headless; once the
# window lands this default goes and install-deps gets --window.
if [[ $# -eq 0 ]]; then set -- --headless --frames 600; fi
exec build/dev/src/mergeshot "$@"
