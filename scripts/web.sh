#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build/web/: index.html, the
# game's .js, .wasm and packed .data, the web app manifest, icons and the offline service worker.
# Text-like files get precompressed copies (.br, .gz) beside them. With --serve it then serves
# build/web on http://localhost:8080 as production should, compressed, with cache headers
# (web/serve.mjs; PORT=... for another port; HOST=0.0.0.0 lets a phone on the same network play
# it, though browsers keep offline play and installing for pages served over HTTPS or from
# localhost).
# Usage: scripts/web.sh [--serve]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

serve=false
case "${1:-}" in
  "") ;;
  --serve) serve=true ;;
  *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

scripts/install-web-deps.sh
source scripts/web-env.sh
scripts/web-deps.sh

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
# MERGESHOT_WERROR=ON (as the web test sets it) makes warnings errors; unset, the last choice holds.
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  ${MERGESHOT_WERROR:+-DMERGESHOT_WERROR="$MERGESHOT_WERROR"} >/dev/null
cmake --build build/web-cmake --target mergeshot --parallel "$jobs"

# The page around the game: its files, the icons, and a page and a service worker that know this
# build's files.
out=build/web
rm -rf "$out" && mkdir -p "$out"
cp build/web-cmake/src/mergeshot.{js,wasm,data} "$out/"
cp web/manifest.webmanifest "$out/"
python3 web/make_icons.py "$out/icons"
python3 web/finish_build.py web "$out" >/dev/null
echo "web: built $out ($(du -sh --exclude='*.gz' --exclude='*.br' "$out" | cut -f1))"

if $serve; then
  port=${PORT:-8080}
  host=${HOST:-127.0.0.1}
  exec node web/serve.mjs "$out" "$port" "$host"
fi
