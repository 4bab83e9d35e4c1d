#!/bin/sh
# Times the game's animations in a real window (16- and 24-bit Xvfb) and
# measures start-up, idle CPU and peak memory. Builds in Release first.
set -eu
cd "$(dirname "$0")/.."
scripts/setup
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target bench_game_timing >/dev/null
echo "| display | window up | peak RSS | idle CPU | shift \"1\" | shift \"5\" | level curtain | rules curtain |"
echo "|---|---|---|---|---|---|---|---|"
build/bench/bench_game_timing --gtest_brief=1 | grep '^|'
