#!/bin/sh
# SPDX-License-Identifier: MIT
# The real game under valgrind's memcheck in a private Xvfb, played by the
# automatic player through a few levels in a row (whole_game.DISABLED_a_few_
# levels_then_esc): the heap in use each time a finished level is saved, and
# what was lost at the exit. Fails when the game loses memory or reads or
# writes where it should not (the game's exit status fails the test), or
# when the heap after the last level is larger than after the first.
#   tests/valgrind/levels.sh [BUILD_DIR]    (default: build-vg)
# Takes about 70 s after the build. valgrind's own log is kept in
# BUILD_DIR/tests/e2e/artifacts/valgrind/.
set -eu
cd "$(dirname "$0")/../.."
dir=${1:-build-vg}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j2 --target e2e_player_tests >/dev/null

artifacts=$(realpath "$dir")/tests/e2e/artifacts
logs=$artifacts/valgrind
progress=$artifacts/whole_game_DISABLED_a_few_levels_then_esc/game/data.txt
progress_scale=7919  # resources/progress.cpp
rm -rf "$logs" "$(dirname "$(dirname "$progress")")"
mkdir -p "$logs"

# The test's harness runs the game under this command (tests/e2e/game_run.cpp).
export KESMORA_WRAPPER="valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect
  --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --num-callers=30 --vgdb=yes --vgdb-prefix=$logs/vgdb
  --log-file=$logs/memcheck.%p.log"
start=$(date +%s)
timeout 7200 "$dir/tests/e2e/e2e_player_tests" --gtest_also_run_disabled_tests \
  --gtest_filter=whole_game.DISABLED_a_few_levels_then_esc >"$logs/test.txt" 2>&1 &
test_pid=$!

# The sums of a leak summary's lines: every heap block still allocated, in
# bytes and in blocks. A line reads "72,932 (+0) bytes in 2,052 (+0) blocks",
# the changes since the last check in brackets.
heap_in_use() {
  vgdb --vgdb-prefix="$logs/vgdb" --pid="$1" leak_check summary 2>&1 |
    awk '/(definitely lost|indirectly lost|possibly lost|still reachable|suppressed): / {
           sub(/.*: /, ""); gsub(/,/, "")
           bytes += $1
           for (i = 2; i < NF; ++i) if ($i == "in") blocks += $(i + 1)
         }
         END { printf "%d bytes in %d blocks", bytes, blocks }'
}

seen=""
first_heap=""
last_heap=""
echo "heap in use when a finished level is saved:"
while kill -0 "$test_pid" 2>/dev/null; do
  saved=$(cat "$progress" 2>/dev/null || true)
  if [ -n "$saved" ] && [ "$saved" != "$seen" ]; then
    if [ -n "$seen" ]; then
      game_pid=$(ls "$logs" | sed -n 's/^memcheck\.\([0-9]*\)\.log$/\1/p' | head -n 1)
      heap=$(heap_in_use "$game_pid")
      echo "  after level $(( $(echo "$saved" | tr -d '\r') / progress_scale - 1 )): $heap"
      first_heap=${first_heap:-${heap%% *}}
      last_heap=${heap%% *}
    fi
    seen=$saved
  fi
  sleep 1
done
status=0
wait "$test_pid" || status=$?

echo "at exit:"
grep -h -E '== +(in use at exit|definitely lost|indirectly lost|ERROR SUMMARY):' "$logs"/memcheck.*.log |
  sed 's/^==[0-9]*== */  /'
echo "test: $(grep -E '^\[  (PASSED|FAILED) ' "$logs/test.txt" | head -n 1) (output in $logs/test.txt)"
echo "wall time: $(( $(date +%s) - start )) s"
if [ -z "$first_heap" ] || [ "$last_heap" -gt "$first_heap" ]; then
  echo "the heap grew from level to level, or was never read"
  status=1
fi
exit "$status"
