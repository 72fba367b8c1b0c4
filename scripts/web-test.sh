#!/usr/bin/env bash
# Builds the web version (warnings are errors) and plays it in headless Chromium: the page loads
# and draws the menu, taps start and complete level 1, a reload keeps the progress, and a reload
# without a connection still plays. Screenshots land in build/web-test/. Exits with the test's status.
# Usage: scripts/web-test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

MERGESHOT_WERROR=ON scripts/web.sh

# What a phone downloads on its first visit, compressed as a web server would send it.
total=0
for f in build/web/index.html build/web/manifest.webmanifest build/web/service-worker.js \
         build/web/mergeshot.js build/web/mergeshot.wasm build/web/mergeshot.data build/web/icons/*.png; do
  total=$(( total + $(gzip -9 -c "$f" | wc -c) ))
done
echo "web: first visit downloads $(( total / 1024 )) KiB gzip-compressed ($(du -cb build/web/* build/web/icons/* | tail -n1 | cut -f1 | awk '{printf "%d", $1/1024}') KiB as stored)"

# The test driver: playwright-core at the version the lock file pins, no browser download (the
# browser is Debian's Chromium).
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node web/test/play.mjs build/web build/web-test
