#!/usr/bin/env bash
# Builds the libraries the game needs in WebAssembly from Debian's source packages, with Debian's
# emscripten, into build/web-deps/ (kept between runs: a library is built once per source version).
#   Bullet (collision, dynamics, linear math) and SDL2 (window, WebGL context, input and audio
#   on the browser's own APIs) from `apt-get source`; glm, nlohmann-json, fmt (header-only mode)
#   and stb from the desktop -dev packages' headers, linked into one include folder so that no
#   host header of /usr/include leaks into the WebAssembly build.
# Usage: scripts/web-deps.sh        (scripts/install-web-deps.sh first)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/web-env.sh

deps=$PWD/build/web-deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix/include"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

# Header-only libraries: their folders (or files) only, never /usr/include itself.
for header in glm nlohmann fmt stb CLI; do
  ln -sfn "/usr/include/$header" "$prefix/include/$header"
done

# The unpacked source of Debian package $1, fetched once; prints its folder.
source_of() {
  local package=$1 version
  # the newest version the archive offers (an update suite may list one beside the release's)
  version=""
  for v in $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p'); do
    if [[ -z $version ]] || dpkg --compare-versions "$v" gt "$version"; then version=$v; fi
  done
  [[ -n $version ]] || { echo "web-deps: no source package $package (is the deb-src entry there?)" >&2; exit 1; }
  local stamp=$deps/src/$package-$version.unpacked
  if [[ ! -f $stamp ]]; then
    rm -rf "$deps/src/$package" && mkdir -p "$deps/src/$package"
    (cd "$deps/src/$package" && apt-get source --only-source "$package=$version" >/dev/null 2>&1) ||
      { echo "web-deps: apt-get source $package=$version failed" >&2; exit 1; }
    touch "$stamp"
  fi
  find "$deps/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# Both are built for size and linked with the game's own code at link time, as the game is
# (cmake/web.cmake): a phone downloads every byte of them.
size_flags="-Oz -flto -DNDEBUG"

# Builds and installs a CMake project once per source version and set of options:
# build_cmake NAME SOURCE_DIR ARGS...
build_cmake() {
  local name=$1 dir=$2; shift 2
  local options
  options=$(echo "$size_flags $*" | sha256sum | cut -c1-8)
  local stamp=$prefix/.$name-$(basename "$dir")-$options.built
  [[ -f $stamp ]] && return 0
  echo "web-deps: building $name from $(basename "$dir")"
  rm -rf "$deps/build-$name"
  emcmake cmake -S "$dir" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="$size_flags" -DCMAKE_CXX_FLAGS_RELEASE="$size_flags" "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log"; exit 1; }
  cmake --build "$deps/build-$name" --parallel "$jobs" >>"$deps/build-$name.log" 2>&1 &&
    cmake --install "$deps/build-$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log"; exit 1; }
  touch "$stamp"
}

# Bullet: just the three libraries the engine links, in single precision like Debian's.
build_cmake bullet "$(source_of bullet)" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DCMAKE_CXX_FLAGS="-fno-exceptions"

# SDL2 with its emscripten video and input drivers, and none of the subsystems the page never
# starts (audio, which the page plays on Web Audio itself, game controllers and their mapping
# database, haptics, sensors, power, locale, URLs, the 2D renderer, the dummy and offscreen
# drivers), nor its optimised software blitters
# (SDL_LEAN_AND_MEAN): the game draws with WebGL and never blits a surface.
build_cmake sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
  -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_RENDER=OFF \
  -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_AUDIO=OFF \
  -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1

echo "web-deps: ready in $prefix"
