#!/usr/bin/env bash
# Installs the built .deb as a player would (apt-get install ./mechcity_*.deb, which brings what
# it depends on), plays the installed game headless from / into level 1 and out, and removes the
# package again, whether the run passed or not.
#   scripts/test-deb.sh BUILD_DIR   # after `cpack -G DEB` there (`make package`)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

# Installing a package needs root: sudo for anyone else.
root=()
[ "$(id -u)" -eq 0 ] || root=(sudo)

debs=("$build"/mechcity_*.deb)
if [ ! -f "${debs[0]}" ] || [ ${#debs[@]} -ne 1 ]; then
  echo "test-deb: expected one mechcity_*.deb in $build (make package); found: ${debs[*]}" >&2
  exit 1
fi
deb=$(realpath "${debs[0]}")
echo "test-deb: $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"

# apt waits for another apt or dpkg run on the machine instead of failing at once.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)
remove() { "${root[@]}" "${apt[@]}" remove mechcity >/dev/null || echo "test-deb: could not remove mechcity" >&2; }
trap remove EXIT
"${root[@]}" "${apt[@]}" install "$deb" >/dev/null
[ "$(command -v mechcity)" = /usr/bin/mechcity ] || {
  echo "test-deb: the package put no mechcity on PATH at /usr/bin" >&2
  exit 1
}
bash tests/packaging/installed_game_test.sh /usr
