#!/bin/bash
# SPDX-License-Identifier: MIT
# Moves and solve times of the test suite's solver over the game's own deals
# (see solver_stats.cpp): builds the program in a build directory and runs it.
#   bench/solver_stats.sh [BUILD_DIR [DEALS]]    (defaults: build, 200)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j2 --target solver_stats >/dev/null
"$dir/tests/solver/solver_stats" "${2:-200}"
