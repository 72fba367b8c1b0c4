#!/usr/bin/env bash
# Builds the game (dev preset) and opens it in a window; arguments go to mergeshot unchanged
# (for example --autoplay to watch the bot, or --headless --frames 600 to run without a window).
# Usage: scripts/play.sh [mergeshot options...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh dev
exec build/dev/src/mergeshot "$@"
