#!/bin/sh
# SPDX-License-Identifier: MIT
# Long fuzzing runs of the file readers, all targets at once; prints each
# target's executions, coverage and crashes. Usage: bench/fuzz.sh [seconds]
# (default 600). Builds the targets in build-fuzz-bench unless FUZZ_BUILD
# names a configured build directory.
set -eu
seconds=${1:-600}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$source_dir/build-fuzz-bench}
targets="fuzz_progress:progress fuzz_text_slots:text fuzz_font_check:font"

[ -f "$build/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target fuzz_progress fuzz_text_slots fuzz_font_check >/dev/null

fuzz_dir=$build/tests/fuzz
runs=$fuzz_dir/long-runs
mkdir -p "$runs"
for entry in $targets; do
  name=${entry%%:*} seeds=${entry#*:}
  mkdir -p "$runs/$name/corpus" "$runs/$name/crashes"
  "$fuzz_dir/$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$runs/$name/crashes/" "$runs/$name/corpus" \
    "$source_dir/tests/fuzz/seeds/$seeds" >"$runs/$name/log.txt" 2>&1 &
done
wait
status=0

printf '%-16s %12s %8s %6s %8s\n' target executions exec/s cov crashes
for entry in $targets; do
  name=${entry%%:*}
  log=$runs/$name/log.txt
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(find "$runs/$name/crashes" -type f | wc -l)
  printf '%-16s %12s %8s %6s %8s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$crashes"
  [ "$crashes" -eq 0 ] && [ -n "$execs" ] || status=1
done
echo "logs, corpora and crashing inputs under $runs"
exit $status
