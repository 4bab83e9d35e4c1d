#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, kept to a folder of its own: a private
# home, desktop folders and Wine prefix, no desktop entries written, and no
# debugger waiting on a crash (it would hang without a display).
#   tests/windows/run_under_wine.sh FOLDER PROGRAM.exe [ARGUMENT...]
set -eu
folder=$1
shift
mkdir -p "$folder/home" "$folder/config" "$folder/data" "$folder/cache"
folder=$(cd "$folder" && pwd)
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" \
  XDG_CACHE_HOME="$folder/cache" WINEPREFIX="$folder/prefix" WINEDEBUG="${WINEDEBUG:--all}" \
  WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${KESMORA_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$KESMORA_WINE_DISPLAY"
fi
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "run_under_wine: no wine64: run scripts/setup --windows" >&2; exit 1; }

# A fresh prefix takes about ten seconds; it is made once and kept.
if [ ! -e "$WINEPREFIX/kesmora-ready" ]; then
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init > "$folder/wineboot.log" 2>&1
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /t REG_SZ /d '' /f >> "$folder/wineboot.log" 2>&1
  wineserver -w
  touch "$WINEPREFIX/kesmora-ready"
fi

status=0
"$wine" "$@" || status=$?
# The prefix's own server goes with the run, not seconds later.
wineserver -k 2> /dev/null || true
exit "$status"
