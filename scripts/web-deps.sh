#!/usr/bin/env bash
# Builds the libraries the web build links (Bullet, SDL2 with its Emscripten backends, FreeType,
# meshoptimizer)
# from Debian's source packages with emscripten, as static libraries, into a cache outside the
# clone keyed by the package versions, the compiler and the flags. A second run with the same
# key finds them and returns at once. Prints the prefix they are installed in (last line).
#
#   scripts/web-deps.sh            # build what is missing, print the prefix
#   MECHCITY_WEB_DEPS_JOBS=2 ...   # parallel jobs (default: 5)
set -euo pipefail

jobs=${MECHCITY_WEB_DEPS_JOBS:-5}
cache_root=${MECHCITY_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mechcity/web-deps}
flags="-O2"
packages=(bullet libsdl2 freetype meshoptimizer)

log() { echo "web-deps: $*" >&2; }
# Any other step that fails says which one it was.
trap 'log "failed (exit $?) at line $LINENO: $BASH_COMMAND"' ERR

command -v emcc >/dev/null || {
  log "emcc is missing: run scripts/setup-web.sh"
  exit 1
}

# The key: each source package's version as apt would fetch it, the compiler and the flags.
versions=()
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1)
  if [ -z "$v" ]; then
    log "no source package for $p: run scripts/setup-web.sh (it adds the deb-src entry)"
    exit 1
  fi
  versions+=("$p=$v")
done
emcc_version=$(emcc --version 2>/dev/null | head -n1)
recipe_version=1 # raise when the build steps below change
key_text="${versions[*]} | $emcc_version | $flags | recipe $recipe_version"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi
# One build per key at a time; a second caller waits and then finds it done.
mkdir -p "$cache_root"
exec 9>"$cache_root/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Installed in place (the libraries' CMake and pkg-config files name their prefix); the
# .complete mark written last tells a finished build from an interrupted one.
staging="$prefix"
rm -rf "$staging"
mkdir -p "$staging"
log "building into $prefix ($key_text)"

(cd "$work" && apt-get source --download-only "${versions[@]}" >"$work/source.log" 2>&1) || {
  tail -n 15 "$work/source.log" >&2
  log "apt-get source could not fetch ${versions[*]} (apt's last lines above: the network, or a mirror without those versions)"
  exit 1
}
unpack() { # package dir
  local dsc
  dsc=$(ls "$work/${1}_"*.dsc 2>/dev/null | head -n1)
  [ -n "$dsc" ] || {
    log "apt-get source left no ${1}_*.dsc in $work"
    exit 1
  }
  dpkg-source --no-check -x "$dsc" "$work/$2" >"$work/unpack-$1.log" 2>&1 || {
    tail -n 15 "$work/unpack-$1.log" >&2
    log "dpkg-source could not unpack $dsc"
    exit 1
  }
}

common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$flags" "-DCMAKE_CXX_FLAGS_RELEASE=$flags"
  -DBUILD_SHARED_LIBS=OFF "-DCMAKE_INSTALL_PREFIX=$staging" -DCMAKE_INSTALL_LIBDIR=lib)

build() { # name source-dir cmake-args...
  local name=$1 src=$2
  shift 2
  local start=$SECONDS
  emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 || {
    tail -n 30 "$work/$name.log" >&2
    log "$name: configure failed"
    exit 1
  }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -n 30 "$work/$name.log" >&2
    log "$name: build failed"
    exit 1
  }
  log "$name built in $((SECONDS - start)) s"
}

unpack bullet bullet
build bullet "$work/bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBULLET2_MULTITHREADING=OFF

unpack freetype freetype
build freetype "$work/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

unpack libsdl2 sdl2
build sdl2 "$work/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

# The levels of detail and the vertex-cache and overdraw order the desktop gives every mesh.
unpack meshoptimizer meshoptimizer
build meshoptimizer "$work/meshoptimizer" -DMESHOPT_BUILD_SHARED_LIBS=OFF -DMESHOPT_BUILD_DEMO=OFF \
  -DMESHOPT_BUILD_GLTFPACK=OFF

printf '%s\n' "$key_text" >"$staging/.key"
touch "$staging/.complete"
log "done: $prefix"
echo "$prefix"
