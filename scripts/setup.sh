#!/usr/bin/env bash
# Installs the Debian packages Mech City builds and tests with. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-14 clang-tidy-14 clang-format-14
  libbullet-dev libsdl2-dev libopenal-dev libepoxy-dev libglm-dev
  nlohmann-json3-dev libfreetype-dev fonts-dejavu-core libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 xvfb xdotool xdg-utils
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfuzzer-14-dev libclang-rt-14-dev
  librecast-dev libtinygltf-dev libmeshoptimizer-dev
  desktop-file-utils appstream file
)

# --list: the packages, one a line, installing nothing (scripts/check-setup.sh reads them).
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
else
  echo "setup: these packages are missing; install them as root with:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi
