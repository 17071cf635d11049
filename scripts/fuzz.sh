#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for FUZZ_SECONDS each (default 60), starting from its seed
# corpus in fuzz/corpus/<target> and the inputs earlier runs found (build/fuzz/work/<target>).
# A crash, a sanitizer report, a leak, a hang (FUZZ_TIMEOUT s on one input) or more than 2 GB
# of memory fails the run; the input that did it is kept in build/fuzz/findings/. Prints one
# line per target.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
# One input taking longer than this is a hang (generous: a loaded machine stalls now and then).
timeout=${FUZZ_TIMEOUT:-30}
bin=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$bin"/fuzz_*; do targets+=("$(basename "$t")"); done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $bin (build the fuzz preset first)" >&2
  exit 1
fi
mkdir -p build/fuzz/findings
failed=0
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t
  mkdir -p "$work"
  log=build/fuzz/work/$t.log
  "$bin/$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ $rc -eq 0 ]; then
    printf 'fuzz: %-20s %12s runs %8s/s  no findings\n' "$t" "${runs:-?}" "${speed:-?}"
  else
    failed=1
    printf 'fuzz: %-20s FAILED (exit %d); see %s and build/fuzz/findings/\n' "$t" "$rc" "$log"
    grep -m 3 -E 'ERROR|runtime error|fuzz finding|deadly signal|timeout|out-of-memory' "$log" | sed 's/^/    /'
  fi
done
exit $failed
