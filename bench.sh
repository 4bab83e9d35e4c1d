#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game in Release and measures it in a real window on a 16-bit and
# a 24-bit display, next to the puzzle collection's "Sixteen" where a figure
# applies to both: start-up to window, peak memory while playing, CPU while
# idle (the game and the X server), and the shifts and curtains against the
# game's own clock, at 1 x, 2 x and 3 x, and through a slow X link; then the music's CPU and underruns
# under load. Prints tables; figures, never pass or fail. Takes about half
# an hour.
set -eu
cd "$(dirname "$0")"
scripts/setup --tests sgt-puzzles python3
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)" --target bench_game_timing >/dev/null
build/bench/bench_game_timing --gtest_brief=1 | grep '^|'
cmake --build build -j"$(nproc)" --target kesmora_game game_data >/dev/null
bench/music_load.sh build
