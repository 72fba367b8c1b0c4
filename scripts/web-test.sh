#!/usr/bin/env bash
# Builds the web version (warnings are errors) and plays it, first in headless Chromium: the page loads and
# draws the menu, taps start and complete level 1, a reload keeps the progress, and a reload without
# a connection still plays (web/test/play.mjs); then the faults around the game against a server the
# test controls: a new build after an old one, downloads cut off, a slow download, no storage, two
# tabs, the background, sound on a touch-only phone, no WebGL 2 (web/test/faults.mjs); the reasons
# to come back: the daily challenge and its share, stars on the level map and a replay from it, a
# skin bought and worn, the second chance (web/test/rewards.mjs); the settings: the browser's
# languages and one chosen in the panel, larger text, reduced motion and the music switch, each kept
# over a reload (web/test/settings.mjs); and the page in Firefox and WebKit where the machine has
# them (web/test/engines.mjs). Screenshots land in build/web-test/.
# Exits with the tests' status.
# Usage: scripts/web-test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# (The build itself fails when a first visit would download more than web/finish_build.py allows.)
MERGESHOT_WERROR=ON scripts/web.sh

# The test drivers: playwright-core and puppeteer-core at the versions the lock file pins, no
# browser download (the browsers are Debian's).
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
status=0
node web/test/play.mjs build/web build/web-test || status=1
node web/test/faults.mjs build/web build/web-test || status=1
node web/test/rewards.mjs build/web build/web-test || status=1
node web/test/settings.mjs build/web build/web-test || status=1
node web/test/engines.mjs build/web build/web-test || status=1
exit $status
