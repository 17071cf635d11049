#!/usr/bin/env bash
# scripts/check-setup.sh on both sides, on small made-up builds: a file the build read passes
# when its package is on the setup lists (or needed by one that is) and fails, naming the
# package, when it is not; files of the clone and of the build folder are never asked about.
#   check_setup_test.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-check-setup-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# A copy of the scripts whose setup.sh leaves out one package (none: the lists as they are).
tree() { # NAME PACKAGE
  local t=$work/$1
  mkdir -p "$t/scripts"
  cp "$src/scripts/check-setup.sh" "$src/scripts/setup.sh" "$src/scripts/setup-web.sh" "$t/scripts/"
  if [ -n "$2" ]; then
    sed -i -E "s/ $2( |\$)/ /" "$t/scripts/setup.sh"
    if bash "$t/scripts/setup.sh" --list | grep -qx "$2"; then
      echo "setup: could not leave $2 out of the list" >&2
      exit 1
    fi
  fi
}

# A configured build of the source folder $work/src: one object read FILES (a path that starts
# with -l is a library on its link line instead, NAME=PATH a program the configure found).
build() { # NAME FILE...
  local b=$work/$1
  shift
  mkdir -p "$b/CMakeFiles/game.dir" "$work/src"
  printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\nCMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++\n' "$work/src" \
    >"$b/CMakeCache.txt"
  printf 'CMakeFiles/game.dir/main.cpp.o: %s/main.cpp' "$work/src" >"$b/CMakeFiles/game.dir/main.cpp.o.d"
  echo "/usr/bin/c++ CMakeFiles/game.dir/main.cpp.o -o game" >"$b/CMakeFiles/game.dir/link.txt"
  for f in "$@"; do
    case "$f" in
      -l*) sed -i "s|\$| $f|" "$b/CMakeFiles/game.dir/link.txt" ;;
      *=*) echo "${f%%=*}:FILEPATH=${f#*=}" >>"$b/CMakeCache.txt" ;;
      *) printf ' \\\n %s' "$f" >>"$b/CMakeFiles/game.dir/main.cpp.o.d" ;;
    esac
  done
  echo >>"$b/CMakeFiles/game.dir/main.cpp.o.d"
}

# expect TREE BUILD pass|TEXT: the check passes, or fails saying TEXT.
expect() {
  local out rc
  out=$(bash "$work/$1/scripts/check-setup.sh" "$work/$2" 2>&1)
  rc=$?
  if { [ "$3" = pass ] && [ $rc -eq 0 ]; } || { [ "$3" != pass ] && [ $rc -eq 1 ] && grep -qF -- "$3" <<<"$out"; }; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: tree $1, build $2: expected ${3}; exit $rc:"
    echo "$out"
  fi
}

tree listed ""
tree no-recast librecast-dev
tree no-sdl libsdl2-dev
tree no-desktop-utils desktop-file-utils

# A header of a listed package.
build recast-header /usr/include/recastnavigation/Recast.h
expect listed recast-header pass
expect no-recast recast-header "librecast-dev is installed by neither scripts/setup.sh nor scripts/setup-web.sh"

# A header of a package that a listed one needs (SDL's headers include ALSA's).
build alsa-header /usr/include/alsa/asoundlib.h
expect listed alsa-header pass
expect no-sdl alsa-header "libasound2-dev is installed by neither"

# A library on a link line, found as the compiler finds it.
build recast-lib -lRecast
expect listed recast-lib pass
expect no-recast recast-lib "librecast-dev is installed by neither"

# A program the configure found.
build validator DESKTOP_FILE_VALIDATE=/usr/bin/desktop-file-validate
expect listed validator pass
expect no-desktop-utils validator "desktop-file-utils is installed by neither"

# The clone's and the build's own files are no package's; a file outside both that no package
# installs cannot be set up on a fresh machine.
mkdir -p "$work/src/engine" "$work/elsewhere"
touch "$work/src/engine/Game.h" "$work/elsewhere/Local.h"
build own-files "$work/src/engine/Game.h" "$work/own-files/generated.h"
expect listed own-files pass
build stray-file "$work/elsewhere/Local.h"
expect listed stray-file "$work/elsewhere/Local.h ($work/stray-file) belongs to no Debian package"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
