#!/usr/bin/env bash
# Builds the libraries of the browser build with Debian's Emscripten, from Debian's source
# packages: SDL2, freetype, SDL2_ttf, SDL2_image and pugixml, as static libraries. They are built
# once per machine into a cache outside the work tree, so every clone and CI run reuses them; a
# new version of a package, of Emscripten or of this script builds them anew.
#
# Prints the folder of the finished libraries (its lib/, include/ and boost-include/).
# FS_WEB_DEPS_CACHE chooses the cache (default: ~/.cache/fraction-shake/web-deps).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(libsdl2 freetype libsdl2-ttf libsdl2-image pugixml)
cache=${FS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fraction-shake/web-deps}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# apt-get source needs a deb-src entry of the suite the machine runs.
ensure_source_entry() {
  if apt-get source --print-uris "${packages[0]}" >/dev/null 2>&1; then return; fi
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "web-deps: adding a deb-src entry for $suite" >&2
  "${as_root[@]}" tee /etc/apt/sources.list.d/fraction-shake-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${as_root[@]}" apt-get update -qq
}

ensure_source_entry
versions=$(apt-cache showsrc "${packages[@]}" 2>/dev/null | awk '/^Package:/{p=$2} /^Version:/{print p"="$2}' | sort -u)
key=$( { cat "$0"; emcc --version | head -1; echo "$versions"; } | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building the browser build's libraries into $prefix" >&2
work=$(mktemp -d "${TMPDIR:-/tmp}/fs-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
(cd "$work" && apt-get source -qq "${packages[@]}" >/dev/null 2>&1) ||
  { echo "web-deps: apt-get source failed for ${packages[*]}" >&2; exit 1; }

jobs=$(nproc)
flags="-O2"
build() {  # name source-folder cmake-options...
  local name=$1 source=$2
  shift 2
  echo "web-deps: $name" >&2
  emcmake cmake -S "$source" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; echo "web-deps: $name failed" >&2; exit 1; }
}
folder() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

build sdl2 "$(folder libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build freetype "$(folder freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(folder libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Our art is SVG; pictures from the companion's service are PNG or JPEG, read by stb.
build sdl2_image "$(folder libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build pugixml "$(folder pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# Boost.JSON and Boost.Describe as headers alone: em++ must never see the system's other headers.
mkdir -p "$prefix/boost-include"
ln -s /usr/include/boost "$prefix/boost-include/boost"
echo "$versions" >"$prefix/versions.txt"
touch "$prefix/.complete"
echo "$prefix"
