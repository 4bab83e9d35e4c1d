#!/bin/bash
# SPDX-License-Identifier: MIT
# What the music adds to a clean build, measured in a fresh build directory
# of its own: compiling the music generator, then rendering and encoding the
# seven tracks. Wall time is what a build waits; CPU time shows how well the
# two cores were used.
#   bench/music_build.sh [JOBS]      (default: 2)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
dir=$(mktemp -d "${TMPDIR:-/tmp}/kesmora-music-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
TIMEFORMAT='  %R s wall, %U s user, %S s system'
echo "compiling the music generator:"
time cmake --build "$dir" -j"$jobs" --target compose_music >/dev/null
echo "rendering and encoding the seven tracks:"
time cmake --build "$dir" -j"$jobs" --target game_music | grep 'muz'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
