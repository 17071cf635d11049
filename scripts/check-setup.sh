#!/usr/bin/env bash
# Checks the setup lists against what the native builds really read. Every file outside the clone
# and the build folder that a build used (the headers in the compilers' dependency files, the
# libraries on the link lines, the programs and package files CMake found) must belong to a
# Debian package that scripts/setup.sh or scripts/setup-web.sh installs, or that one of those
# needs (Depends and Pre-Depends, as apt installs them without recommends), or an essential
# package every Debian system has. A machine that already had a package hides a missing entry
# from the build; this does not. Names every package the lists lack and exits 1.
#
#   scripts/check-setup.sh [BUILD_DIR...]   # default: every native build under build/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C

log() { echo "check-setup: $*" >&2; }

builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
  for d in "$root"/build/*/; do
    [ -f "$d/CMakeCache.txt" ] && builds+=("${d%/}")
  done
fi
if [ ${#builds[@]} -eq 0 ]; then
  log "no build folder with a CMakeCache.txt under build/: build first (make build)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mechcity-check-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT

cache_value() { # build NAME: the value of a cache entry, empty if absent
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" | head -n1
}

# One line per file read: "PATH<TAB>BUILD".
: >"$work/files"
checked=()
for b in "${builds[@]}"; do
  b=$(cd "$b" && pwd)
  if [ ! -f "$b/CMakeCache.txt" ]; then
    log "$b is not a configured build folder"
    exit 1
  fi
  if cache_value "$b" CMAKE_TOOLCHAIN_FILE | grep -qi emscripten; then
    continue # the web build's libraries come from scripts/web-deps.sh, not from packages
  fi
  checked+=("${b#"$root"/}")
  src=$(cache_value "$b" CMAKE_HOME_DIRECTORY)
  cxx=$(cache_value "$b" CMAKE_CXX_COMPILER)
  {
    # Headers: the compilers' dependency files (Makefiles and Ninja alike).
    find "$b" -name '*.o.d' -print0 | xargs -0 -r cat | tr -s ' \\' '\n\n' | grep '^/' || true
    if [ -f "$b/build.ninja" ] && command -v ninja >/dev/null; then
      ninja -C "$b" -t deps | sed -n 's/^ *\(\/.*\)/\1/p'
    fi
    # Libraries on the link lines: full paths, and -lNAME as the compiler finds it.
    find "$b" -name link.txt -print0 | xargs -0 -r cat | tr -s ' ' '\n' >"$work/link"
    grep -E '^/.*\.(so(\.[0-9]+)*|a)$' "$work/link" || true
    for lib in $(sed -n 's/^-l\(.*\)/\1/p' "$work/link" | sort -u); do
      found=$("$cxx" -print-file-name="lib$lib.so")
      [ "$found" = "lib$lib.so" ] && found=$("$cxx" -print-file-name="lib$lib.a")
      case "$found" in /*) echo "$found" ;; esac
    done
    # Programs and libraries CMake found, cmake itself, and the package files find_package read.
    sed -n 's/^[^#/][^:]*:FILEPATH=\(\/.*\)/\1/p' "$b/CMakeCache.txt"
    for name in CMAKE_COMMAND CMAKE_CTEST_COMMAND CMAKE_CPACK_COMMAND; do cache_value "$b" "$name"; done
    for dir in $(sed -n 's/^[^#/][^:]*_DIR:PATH=\(\/.*\)/\1/p' "$b/CMakeCache.txt"); do
      find "$dir" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) 2>/dev/null || true
    done
  } | grep -v -e "^$src/" -e "^$b/" | sed "s|\$|	${b#"$root"/}|" >>"$work/files"
done
if [ ${#checked[@]} -eq 0 ]; then
  log "no native build among ${builds[*]}"
  exit 1
fi

# Tidy the paths ("/usr/bin/../lib" is "/usr/lib"), one example build each.
sort -t $'\t' -u -k1,1 "$work/files" >"$work/each"
paste <(cut -f1 "$work/each" | xargs -r realpath -s -m) <(cut -f2 "$work/each") |
  sort -t $'\t' -u -k1,1 >"$work/where"

# The package of each path: as it stands, then the file a link leads to, then the other side of
# the merged /usr (dpkg knows /lib/x/libc.so.6, the link line may say /usr/lib/x/libc.so.6).
owners() { # reads paths, prints "package<TAB>path"
  xargs -r dpkg-query -S 2>/dev/null | grep -v '^diversion' |
    sed 's/^\(.*\): \(\/.*\)$/\1\t\2/' | awk -F'\t' '{ n = split($1, p, ", ");
      for (i = 1; i <= n; i++) { sub(/:.*/, "", p[i]); print p[i] "\t" $2 } }' || true
}
cut -f1 "$work/where" | owners >"$work/owned"
cut -f2 "$work/owned" | sort -u >"$work/owned-paths"
cut -f1 "$work/where" | sort -u | comm -23 - "$work/owned-paths" >"$work/unowned"
: >"$work/aliases" # "alias<TAB>path"
while read -r p; do
  real=$(readlink -f "$p" || true)
  for a in "$real" "/usr$p" "${p#/usr}"; do
    [ -n "$a" ] && [ "$a" != "$p" ] && [ -e "$a" ] && printf '%s\t%s\n' "$a" "$p"
  done
done <"$work/unowned" >>"$work/aliases"
cut -f1 "$work/aliases" | sort -u | owners >"$work/alias-owned"
# Back from the alias to the path the build read.
awk -F'\t' 'NR == FNR { of[$1] = of[$1] " " $2; next }
  { n = split(of[$2], ps, " "); for (i = 1; i <= n; i++) print $1 "\t" ps[i] }' \
  "$work/aliases" "$work/alias-owned" >>"$work/owned"

# What the setup lists bring onto a fresh machine: the listed packages, the essential ones, and
# what they need. Of a dependency's alternatives the first one installed here is the one taken.
{
  bash "$root/scripts/setup.sh" --list
  bash "$root/scripts/setup-web.sh" --list
} | sed 's/:.*//' | sort -u >"$work/listed"
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' '$1 ~ /^ii/' >"$work/installed"
awk -F'\t' '
  function name(s) { gsub(/\(.*\)/, "", s); gsub(/[ \t]/, "", s); sub(/:.*/, "", s); return s }
  NR == FNR { start[$1] = 1; next }
  {
    pkg = $2; installed[pkg] = 1; deps[pkg] = $5
    if ($3 == "yes") start[pkg] = 1
    n = split($4, pv, ","); for (i = 1; i <= n; i++) { v = name(pv[i]); if (!(v in provider)) provider[v] = pkg }
  }
  END {
    for (p in start) if (p in installed) { queue[++tail] = p; seen[p] = 1 }
    for (head = 1; head <= tail; head++) {
      n = split(deps[queue[head]], groups, ",")
      for (g = 1; g <= n; g++) {
        m = split(groups[g], alts, "|")
        for (a = 1; a <= m; a++) {
          d = name(alts[a]); if (d == "") continue
          if (!(d in installed)) { if (d in provider) d = provider[d]; else continue }
          if (!(d in seen)) { seen[d] = 1; queue[++tail] = d }
          break
        }
      }
    }
    for (p in seen) print p
    for (p in start) if (!(p in installed)) print p
  }' "$work/listed" "$work/installed" | sort -u >"$work/brought"

# Each path is covered when any package that owns it is brought.
sort -u "$work/owned" | awk -F'\t' 'NR == FNR { ok[$1] = 1; next }
  { if ($1 in ok) covered[$2] = 1; else pkgs[$2] = pkgs[$2] " " $1 }
  END { for (p in pkgs) if (!(p in covered)) print p "\t" substr(pkgs[p], 2) }' \
  "$work/brought" - >"$work/missing"
cut -f2 "$work/owned" | sort -u | comm -23 <(cut -f1 "$work/where" | sort -u) - >"$work/nowhere"

status=0
if [ -s "$work/missing" ]; then
  status=1
  # One line per package: "librecast-dev: /usr/include/recastnavigation/Recast.h (build/release) and 11 more".
  join -t $'\t' <(sort -k1,1 "$work/missing") "$work/where" | sort -t $'\t' -k2,2 -k1,1 |
    awk -F'\t' '{ if (!($2 in first)) { first[$2] = $1 " (" $3 ")"; order[++n] = $2 } more[$2]++ }
      END { for (i = 1; i <= n; i++) { p = order[i]; extra = more[p] - 1
        printf "check-setup: %s is installed by neither scripts/setup.sh nor scripts/setup-web.sh (nor needed by a package they install); the build read %s%s\n",
          p, first[p], (extra > 0 ? " and " extra " more of its files" : "") } }' >&2
fi
if [ -s "$work/nowhere" ]; then
  status=1
  join -t $'\t' "$work/nowhere" "$work/where" | while IFS=$'\t' read -r p b; do
    log "$p ($b) belongs to no Debian package: the setup scripts cannot bring it onto a fresh machine"
  done
fi
if [ "$status" -eq 0 ]; then
  log "$(wc -l <"$work/where") files outside the clone, from $(cut -f1 "$work/owned" | sort -u | wc -l) packages, all brought by the setup lists (${checked[*]})"
fi
exit "$status"
