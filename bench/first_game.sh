#!/bin/sh
# SPDX-License-Identifier: MIT
# A new player's first game: a fresh clone of this repository (its committed
# HEAD, the packages already installed) running ./run.sh in a private Xvfb,
# timed from the start to the game's window. Prints the wall time of each
# phase, the CPU time the build took (what an idle machine of N cores needs
# at least CPU / N of) and the machine's load around it; a figure, never pass
# or fail.
#   bench/first_game.sh [RUNS]       (default: 1)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-1}
scripts/setup --tests
repo=$(pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kesmora-first-game.XXXXXX")
window_title="Kesmora v 1.0"
# Longer than any build this machine should take: a hang, not a figure.
limit_s=600

xvfb_pid=""
game_pid=""
stop_all() {
    [ -z "$game_pid" ] || kill -- -"$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all EXIT

Xvfb -displayfd 3 -screen 0 1024x768x16 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.1; done
display=":$(head -n1 "$work/display")"

now() { date +%s.%N; }
since() { echo "$(now) $1" | awk '{ printf "%.1f", $1 - $2 }'; }

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run=1
while [ "$run" -le "$runs" ]; do
    rm -rf "$work/clone"
    start=$(now)
    git clone -q "$repo" "$work/clone"
    cloned=$(since "$start")
    # Its own process group, so that the game it execs is stopped with it.
    setsid env DISPLAY="$display" ALSOFT_DRIVERS=null "$work/clone/run.sh" >"$work/run.log" 2>&1 &
    game_pid=$!
    until DISPLAY="$display" xdotool search --name "^$window_title\$" >/dev/null 2>&1; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            tail -20 "$work/run.log" >&2
            echo "first_game: run.sh ended before the window" >&2
            exit 1
        fi
        if [ "$(since "$start" | cut -d. -f1)" -ge "$limit_s" ]; then
            echo "first_game: no window after $limit_s s" >&2
            exit 1
        fi
        sleep 0.1
    done
    # run.sh became the game: its waited-for children are the whole build.
    cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($16 + $17) / hz }' "/proc/$game_pid/stat")
    echo "run $run: $(since "$start") s to the window (clone $cloned s), build CPU $cpu s"
    kill -- -"$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    run=$((run + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
