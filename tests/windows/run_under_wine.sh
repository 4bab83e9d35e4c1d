#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, kept to a folder of its own (see
# wine_folder.sh), from a copy in that folder with the DLLs beside it: the
# program's folder is the player's, as an unpacked zip's is. No X display
# unless KESMORA_WINE_DISPLAY names one for the program's window.
#   tests/windows/run_under_wine.sh FOLDER PROGRAM.exe [ARGUMENT...]
set -eu
folder=$1
program=$2
shift 2
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${KESMORA_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$KESMORA_WINE_DISPLAY"
fi
. "$(dirname "$0")/wine_folder.sh"

copy="$folder/program"
rm -rf "$copy"
mkdir "$copy"
cp "$program" "$(dirname "$program")"/*.dll "$copy"
[ -z "$as_player" ] || chown -R "$player" "$copy"
status=0
$as_player "$wine" "$copy/$(basename "$program")" "$@" || status=$?
# The prefix's own server goes with the run, not seconds later.
$as_player wineserver -k 2> /dev/null || true
exit "$status"
