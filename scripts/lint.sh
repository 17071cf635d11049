#!/usr/bin/env bash
# Checks formatting of every C++ file and runs the project's clang-tidy list over the game,
# engine and app sources, with the compile commands of the clang build (make test-clang first).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

echo "lint: clang-format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

db=build/clang
if [ ! -f "$db/compile_commands.json" ]; then
  echo "lint: no $db/compile_commands.json; run 'make test-clang' first" >&2
  exit 1
fi
echo "lint: clang-tidy ($jobs jobs)"
# GL's integer-to-pointer offsets (performance-no-int-to-ptr) are the API's own idiom.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! run-clang-tidy-14 -p "$db" -quiet -j "$jobs" "$PWD/(engine|game|apps)/" >"$out" 2>&1; then
  grep -E "(warning|error):" "$out" | sort -u >&2 || cat "$out" >&2
  echo "lint: clang-tidy found problems" >&2
  exit 1
fi
echo "lint: clean"
