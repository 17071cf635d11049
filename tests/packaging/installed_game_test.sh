#!/usr/bin/env bash
# The installed game as a player's machine has it: the program in bin/, its content and videos
# under share/mechcity/, the desktop entry, the icons and the metainfo where a desktop looks for
# them (and valid), and the program itself started from / into level 1 and out again.
#   installed_game_test.sh --install BUILD_DIR   installs the build into a fresh DESTDIR (prefix
#       /usr), checks it, and shows the installed copy's content and videos are what it reads
#   installed_game_test.sh PREFIX                checks the game installed under PREFIX (/usr for
#       the .deb), changing nothing there
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
ok() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAILED: $*"
}

own=0
if [ "${1:-}" = --install ]; then
  own=1
  DESTDIR=$work/root cmake --install "$2" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
  prefix=$work/root/usr
else
  prefix=$1
fi
id=org.mechcity.MechCity
share=$prefix/share

# Where everything is.
[ -x "$prefix/bin/mechcity" ] && ok || fail "no program $prefix/bin/mechcity"
for f in mechcity/content/levels/levels.json mechcity/media/Talvex.mp4 mechcity/media/RewardedClip.mp4 \
  applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$share/$f" ] && ok || fail "nothing at $share/$f"
done
# A PNG's width and height: the first two numbers of its header chunk, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" 2>/dev/null |
  awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'; }
for size in 16 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] &&
    [ "$(png_size "$icon")" = "${size}x${size}" ]; then ok; else
    fail "$icon is not a ${size}x${size} PNG (found $(png_size "$icon"))"
  fi
done
grep -qx "Icon=$id" "$share/applications/$id.desktop" && ok || fail "the desktop entry names another icon"
grep -qx "Exec=mechcity" "$share/applications/$id.desktop" && ok || fail "the desktop entry starts another program"

# Valid where the desktop's own tools can say so.
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) && [ -z "$out" ] && ok ||
    fail "desktop-file-validate: $out"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) && ok ||
    fail "appstreamcli validate: $out"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi

# play NAME ARGS... SCRIPT: one headless run from /, with its own folders for everything it keeps.
play() {
  local name=$1
  shift
  mkdir -p "$work/$name/home"
  if (cd / && env -u MECHCITY_CONTENT_DIR -u MECHCITY_MEDIA_DIR HOME="$work/$name/home" \
    XDG_DATA_HOME="$work/$name/data" XDG_CACHE_HOME="$work/$name/cache" \
    XDG_CONFIG_HOME="$work/$name/config" "$prefix/bin/mechcity" --headless --seed 7 "$@") \
    >"$work/$name.log" 2>&1; then
    ok
  else
    fail "run '$name' ($*):"
    tail -n 20 "$work/$name.log"
  fi
}
play start-up --script "$here/installed_start_up.txt"
play level1 --level 1 --script "$here/installed_level1_in_and_out.txt"

if [ "$own" -eq 1 ]; then
  # The installed copy is what the game reads, not the build's: a changed objective shows, and
  # with its intro video gone the start-up says so and goes on with the still card.
  levels=$share/mechcity/content/levels/levels.json
  sed -i 's/A car has hit a pedestrian\./An installed car has hit a pedestrian./' "$levels"
  sed 's/^expect text ObjectiveText A car has hit/expect text ObjectiveText An installed car has hit/' \
    "$here/installed_level1_in_and_out.txt" >"$work/changed_objective.txt"
  play changed-objective --level 1 --script "$work/changed_objective.txt"
  mv "$share/mechcity/media/Talvex.mp4" "$work/"
  printf '%s\n' "tap op:OnClickYes" "frames 2" "expect log video Talvex.mp4 cannot be played (" \
    "expect active SplashCard" >"$work/no_video.txt"
  play no-video --script "$work/no_video.txt"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
