#!/usr/bin/env bash
# Installs what the web build needs on top of scripts/setup.sh: Debian's emscripten, the
# browser the browser test drives, the source packages of the libraries the web build compiles
# itself (Bullet, SDL2, FreeType), and the npm packages locked in web/package-lock.json.
# Nothing is fetched at build or run time. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten binaryen chromium dpkg-dev xz-utils)

# --list: the packages, one a line, installing nothing (scripts/check-setup.sh reads them).
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}" npm nodejs
  exit 0
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup-web: run as root: $*" >&2
    exit 1
  fi
}

# apt-get source needs a deb-src line for the suites the machine already uses.
src_list=/etc/apt/sources.list.d/mechcity-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  deb822=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v mechcity-src | head -n1 || true)
  if [ -n "$deb822" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$deb822" | as_root tee "$src_list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/mechcity-src.list >/dev/null
  fi
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
command -v node >/dev/null 2>&1 || missing+=(nodejs)

if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup-web: all packages present"
fi

# The page's JavaScript dependencies, exactly as locked.
if [ ! -d web/node_modules/@recast-navigation/core ] || [ ! -d web/node_modules/puppeteer-core ] ||
  [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --ignore-scripts)
fi
