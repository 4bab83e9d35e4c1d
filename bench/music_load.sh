#!/bin/sh
# SPDX-License-Identifier: MIT
# The music under load: the audio threads' share of a core while the tracks
# play into a private PulseAudio (bench/music_cpu.sh), with two busy loops
# keeping both cores busy, and how many times the server found the game's
# stream empty meanwhile (an underrun: a gap in the music).
#   bench/music_load.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
dir=$(mktemp -d /tmp/kesmora_load_XXXXXX)
server=""
busy=""
finish() {
    [ -n "$busy" ] && kill $busy 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT INT TERM

cat > "$dir/server.pa" <<PA
load-module module-null-sink sink_name=probe rate=44100 channels=2 format=s16le
set-default-sink probe
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
PA
HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir \
    pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --system=no --log-level=debug --log-target=file:"$dir/server.log" &
server=$!
while [ ! -S "$dir/native" ]; do sleep 0.1; done

yes > /dev/null &
busy="$!"
yes > /dev/null &
busy="$busy $!"
ALSOFT_DRIVERS=pulse PULSE_SERVER=unix:$dir/native bench/music_cpu.sh "$build" > "$dir/cpu.txt"
kill $busy
busy=""

# The server says so once each time the stream has data again. A new stream
# is empty until its first write, and says so too before it is first
# uncorked: only what comes after that is a gap in the music.
underruns=$(awk '/due to uncorking/ { playing = 1 } playing && /end of underrun/ { n++ } END { print n + 0 }' \
    "$dir/server.log")
sed -E 's/^(.*[^ ]) +([0-9.]+) % of a core$/| music CPU, two busy loops: \1 | \2 % |/' "$dir/cpu.txt"
echo "| music underruns in 40 s, two busy loops | $underruns |"
