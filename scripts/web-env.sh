# Sourced by the web scripts: Debian's emscripten finds its Node.js modules (acorn and friends)
# only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if ! command -v emcc >/dev/null; then
  echo "emscripten is missing: run scripts/install-web-deps.sh" >&2
  exit 1
fi
