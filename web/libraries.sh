#!/usr/bin/env bash
# Fetches Debian's sources of the libraries the game uses from this machine's own apt sources and builds them for the web with emscripten, each only as far as the game needs it.
#
# Usage: web/libraries.sh DIR
#   DIR/sources  the source packages, as apt-get source unpacks them, with
#                web/patches/ applied (fetched again only when missing)
#   DIR/build    the libraries' build folders, and a log for each
#   DIR/prefix   the result: static libraries, headers and pkg-config files
# Prints how long each step took. Needs emcc, cmake, dpkg-source and patch.
set -euo pipefail

WEB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DIR=$(mkdir -p "${1:?usage: web/libraries.sh DIR}" && cd "$1" && pwd)
SOURCES=$DIR/sources BUILD=$DIR/build PREFIX=$DIR/prefix
PACKAGES=(libsdl2 sdl12-compat freetype libjpeg-turbo sdl-image1.2 sdl-ttf2.0 sdl-mixer1.2)
JOBS=$(nproc)

now() { echo "${EPOCHREALTIME/./}"; }
took() { printf '%6.1f s' "$((($(now) - $1) / 100000))e-1"; }

# The unpacked source of a package: its folder is named after the package
# and its upstream version.
source_dir() {
  local d
  for d in "$SOURCES/$1"-[0-9]*/; do
    [ -d "$d" ] && { echo "${d%/}"; return 0; }
  done
  return 1
}

# apt-get source needs deb-src entries. Where the machine has none, they are
# added for every archive it installs from, as apt itself lists them (one-line
# and deb822 sources alike), then the package lists are read again.
add_source_entries() {
  local sudo=() list=/etc/apt/sources.list.d/orbiduo-web-sources.list
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  apt-cache policy | awk '$2 ~ /:\/\// && $3 ~ /\// && $NF == "Packages" {
      split($3, sc, "/"); print "deb-src " $2 " " sc[1] " " sc[2] }' | sort -u >"$DIR/deb-src.list"
  [ -s "$DIR/deb-src.list" ] || { echo "web: this machine installs from no archive apt lists" >&2; exit 1; }
  echo "web: adding deb-src entries for apt-get source in $list"
  "${sudo[@]}" cp "$DIR/deb-src.list" "$list"
  "${sudo[@]}" apt-get update -qq
}

fetch_sources() {
  local missing=() p d patch
  mkdir -p "$SOURCES"
  for p in "${PACKAGES[@]}"; do
    d=$(source_dir "$p") && [ -e "$d/.orbiduo-patched" ] || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  apt-cache showsrc "${missing[0]}" 2>/dev/null | grep -q '^Package:' || add_source_entries
  for p in "${missing[@]}"; do
    d=$(source_dir "$p") && rm -rf "$d"
  done
  # Run as root, apt would have its sandbox user fetch into a folder that
  # user may not reach, and say so.
  local sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(-o APT::Sandbox::User=root)
  (cd "$SOURCES" && apt-get source -qq "${sandbox[@]}" "${missing[@]}" >/dev/null)
  for p in "${missing[@]}"; do
    d=$(source_dir "$p") || { echo "web: apt-get source gave no $p" >&2; exit 1; }
    for patch in "$WEB/patches/$p"-*.patch; do
      [ -e "$patch" ] || continue
      patch -d "$d" -p1 --quiet --forward <"$patch" ||
        { echo "web: ${patch##*/} does not apply to ${d##*/}" >&2; exit 1; }
    done
    touch "$d/.orbiduo-patched"
  done
}

# Configures and builds one library with its own CMake and installs it into
# the prefix, logging to its folder; prints what each stage took.
cmake_library() { # <name> <source folder> [cmake options...]
  local name=$1 src=$2 b=$BUILD/$1 t
  shift 2
  mkdir -p "$b"
  t=$(now)
  if ! emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" "$@" >"$b.log" 2>&1; then
    echo "web: configuring $name failed; the end of $b.log:" >&2
    tail -n 30 "$b.log" >&2
    return 1
  fi
  echo "web: $name: configured in $(took "$t")"
  t=$(now)
  if ! cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || ! cmake --install "$b" >>"$b.log" 2>&1; then
    echo "web: building $name failed; the end of $b.log:" >&2
    tail -n 30 "$b.log" >&2
    return 1
  fi
  echo "web: $name: built in $(took "$t")"
}

# SDL 2 with the subsystems the game does not use left out: no joystick,
# haptic, sensor, power, locale or file-system support, no OpenGL (the
# picture goes to a 2D canvas through SDL's software renderer), no dummy or
# offscreen drivers. Its public names are renamed to SDL_*_REAL (see
# patches/sdl12-compat-linked-sdl2.patch and
# patches/libsdl2-real-names-for-threads.patch).
#
# Most of the time of SDL 2's configuration goes to its checks of the C
# library, each a program that emcc compiles and links. SDL's own
# SDL_config_emscripten.h says which of them emscripten has, so those
# answers are given to CMake beforehand and only the rest are tried.
sdl2() {
  local src renames seed
  src=$(source_dir libsdl2)
  renames=$BUILD/sdl2-real-names.h seed=$BUILD/sdl2-emscripten-answers.cmake
  mkdir -p "$BUILD"
  { echo '#define SDL_REAL_NAMES 1'; sed '/^#if !SDL_DYNAMIC_API/,/^#endif/d' "$src/src/dynapi/SDL_dynapi_overrides.h"; } >"$renames"
  sed -n 's/^#define \(HAVE_[A-Z0-9_]*\) *1 *$/set(\1 1 CACHE INTERNAL "")/p' \
    "$src/include/SDL_config_emscripten.h" >"$seed"
  cmake_library sdl2 "$src" -C "$seed" -DCMAKE_C_FLAGS="-include $renames" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
    -DSDL_ASSERTIONS=disabled -DSDL_CCACHE=OFF
}

# FreeType as Debian configures it (its ftoption.h comes with the source),
# without the libraries for compressed and colour fonts: the game's fonts
# are plain TrueType.
freetype() {
  cmake_library freetype "$(source_dir freetype)" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# libjpeg with Debian's libjpeg62 interface, without SIMD (none for wasm),
# the TurboJPEG library or the command-line tools: the library alone is built
# and copied in.
libjpeg() {
  local src b=$BUILD/libjpeg t
  src=$(source_dir libjpeg-turbo)
  mkdir -p "$b" "$PREFIX/lib" "$PREFIX/include"
  t=$(now)
  if ! emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >"$b.log" 2>&1; then
    echo "web: configuring libjpeg failed; the end of $b.log:" >&2
    tail -n 30 "$b.log" >&2
    return 1
  fi
  echo "web: libjpeg: configured in $(took "$t")"
  t=$(now)
  cmake --build "$b" -j "$JOBS" --target jpeg-static >>"$b.log" 2>&1 ||
    { echo "web: building libjpeg failed; the end of $b.log:" >&2; tail -n 30 "$b.log" >&2; return 1; }
  cp "$b/libjpeg.a" "$PREFIX/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$b/jconfig.h" "$PREFIX/include/"
  echo "web: libjpeg: built in $(took "$t")"
}

t_all=$(now)
t=$(now)
fetch_sources
echo "web: sources: $(took "$t")"

# Built again only when the sources, the patches or this build change.
recipe() {
  local p
  for p in "${PACKAGES[@]}"; do basename "$(source_dir "$p")"; done
  cat "${BASH_SOURCE[0]}" "$WEB/libraries/CMakeLists.txt" "$WEB"/patches/*.patch
}
stamp=$PREFIX/.orbiduo-recipe
if [ -e "$stamp" ] && recipe | cmp -s - "$stamp"; then
  echo "web: libraries: up to date in $PREFIX"
  exit 0
fi

# The three are independent, and SDL 2's configuration runs one check at a
# time: they go side by side.
rm -rf "$BUILD" "$PREFIX"
mkdir -p "$BUILD" "$PREFIX"
pids=()
for step in sdl2 freetype libjpeg; do
  $step &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
cmake_library sdl1.2-side "$WEB/libraries" -DSOURCES="$SOURCES" -DPREFIX="$PREFIX"
recipe >"$stamp"
echo "web: libraries: $(took "$t_all") in all"
