#!/bin/sh
# Builds the game and its data, then plays it from build/data.
set -eu
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cd build/data
exec ../kesmora
