#!/usr/bin/env bash
# Installs what the web build and its browser test need from Debian's archive, and only what is
# missing: emscripten (with its LLVM, lld and binaryen), Chromium for the headless test, Firefox ESR
# and WebKitGTK's WebDriver (with Xvfb for its window) where the archive has them, Node.js with npm
# for the test driver, and the source-package tools, with a deb-src entry so that
# scripts/web-deps.sh can fetch the sources of the libraries it builds to WebAssembly.
# Usage: scripts/install-web-deps.sh
set -euo pipefail

packages=(
  emscripten dpkg-dev
  # the header-only libraries come from the desktop build's -dev packages' include dirs
  libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev
  # the game's fonts
  fonts-quicksand fonts-comfortaa fonts-dejavu-core
  # the page's fonts, cut down to the characters it shows; its files precompressed for the server
  fonttools brotli
  # the page's sounds, encoded as Ogg Vorbis
  vorbis-tools
  # the home-screen icons, cut to a palette and deflated harder
  pngquant zopfli
  # the browser test: headless Chromium driven from Node.js
  chromium
)
# The browser test's other engines: it skips one the machine does not have, so an archive without
# them (another release, another architecture) still builds and tests in Chromium.
optional_packages=(firefox-esr webkit2gtk-driver xvfb xauth)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Which packages the archive has is known only once its lists are in.
lists_updated=false
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  "${sudo_cmd[@]}" apt-get update -qq
  lists_updated=true
fi
for p in "${optional_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
     apt-cache policy "$p" 2>/dev/null | grep -q "Candidate: [0-9]"; then
    missing+=("$p")
  fi
done
# Any Node.js with npm serves the test driver; Debian's npm brings one when there is none.
if ! command -v npm >/dev/null; then missing+=(npm); fi

# The sources of the archive the machine installs from, for `apt-get source`.
sources_file=/etc/apt/sources.list.d/mergeshot-deb-src.sources
updated=$lists_updated
if ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding a deb-src entry: $sources_file"
  # The same archives, suites and components as the binary entries, for source packages.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$sources_file" >/dev/null
  else
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" "$codename" | "${sudo_cmd[@]}" tee "$sources_file" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  updated=true
fi

[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing missing packages: ${missing[*]}"
$updated || "${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
