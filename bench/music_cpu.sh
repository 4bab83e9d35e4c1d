#!/bin/sh
# SPDX-License-Identifier: MIT
# The music's CPU cost while it plays: builds bench/music_threads.cpp against
# a built game library and runs it in that build's data directory.
#   bench/music_cpu.sh [BUILD_DIR]     (default: build)
# OpenAL plays into its null output unless ALSOFT_DRIVERS is already set;
# the mixing work is the same, only nothing reaches a speaker.
set -eu
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[ -f "$build/libkesmora_game.a" ] && [ -f "$build/data/muz/muz1.kes" ] || {
    echo "music_cpu: build the game in $build first" >&2
    exit 1
}
probe=$build/music_threads
g++ -std=c++17 -O2 -I. bench/music_threads.cpp "$build/libkesmora_game.a" -o "$probe" \
    $(pkg-config --cflags --libs allegro vorbisfile openal alsa) -lpthread
cd "$build/data"
ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} "$probe"
