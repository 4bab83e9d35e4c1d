#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game and its data, then plays it from build/data. Only what
# playing needs: the tests and benchmarks come with ./test.sh and ./bench.sh.
set -eu
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kesmora
cd build/data
exec ../kesmora "$@"
