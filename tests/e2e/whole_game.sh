#!/bin/sh
# SPDX-License-Identifier: MIT
# The whole game, level 1 to the finale, played by the automatic player in a
# private Xvfb (tests/e2e/test_whole_game.cpp), with its wall time.
#   tests/e2e/whole_game.sh [BUILD_DIR]    (default: build)
# Screenshots of a failure are kept under
# BUILD_DIR/tests/e2e/artifacts/whole_game_DISABLED_every_level_from_the_first/.
set -eu
cd "$(dirname "$0")/../.."
dir=${1:-build}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j2 --target e2e_player_tests >/dev/null
start=$(date +%s)
status=0
# Every step of the test has its own limit; this only bounds the sum.
timeout 3600 "$dir/tests/e2e/e2e_player_tests" --gtest_also_run_disabled_tests \
  --gtest_filter=whole_game.DISABLED_every_level_from_the_first || status=$?
echo "whole game: $(( $(date +%s) - start )) s"
exit "$status"
