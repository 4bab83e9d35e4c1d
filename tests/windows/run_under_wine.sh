#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, kept to a folder of its own (see
# wine_folder.sh). No X display unless KESMORA_WINE_DISPLAY names one for
# the program's window.
#   tests/windows/run_under_wine.sh FOLDER PROGRAM.exe [ARGUMENT...]
set -eu
folder=$1
shift
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${KESMORA_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$KESMORA_WINE_DISPLAY"
fi
. "$(dirname "$0")/wine_folder.sh"

status=0
"$wine" "$@" || status=$?
# The prefix's own server goes with the run, not seconds later.
wineserver -k 2> /dev/null || true
exit "$status"
