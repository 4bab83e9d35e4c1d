# SPDX-License-Identifier: MIT
# Sourced with `folder` set: keeps Wine to that folder (a private home,
# desktop folders and Wine prefix, no desktop entries written, no debugger
# waiting on a crash, which would hang without a display), makes the prefix
# once under a lock (tests may start together) and sets `wine`, the command
# that runs a Windows program, and `as_player`, the words that run a command
# as the player Wine runs for.
#
# Wine run by root ignores the file system's permissions, so a write where a
# Windows player may not write would pass unseen: under root, Wine runs as
# an ordinary user (KESMORA_WINE_USER, nobody by default) who owns the
# folder, as a player owns their profile.
mkdir -p "$folder/home" "$folder/config" "$folder/data" "$folder/cache"
folder=$(cd "$folder" && pwd)
as_player=
if [ "$(id -u)" = 0 ]; then
  player=${KESMORA_WINE_USER:-nobody}
  as_player="setpriv --reuid=$player --regid=$(id -g "$player") --clear-groups"
  chown "$player" "$folder" "$folder/home" "$folder/config" "$folder/data" "$folder/cache"
fi
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" \
  XDG_CACHE_HOME="$folder/cache" WINEPREFIX="$folder/prefix" WINEDEBUG="${WINEDEBUG:--all}" \
  WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "no wine64: run scripts/setup --windows" >&2; exit 1; }

# A fresh prefix takes about ten seconds; it is made once and kept. One made
# for another user (an older run as root) is made again. With
# KESMORA_WINE_FIRST_START=1 a missing one is left to Wine, which makes it on
# the way to the program, as on a player's first start (bench/windows.sh
# times that).
[ "${KESMORA_WINE_FIRST_START:-}" = 1 ] || (
  flock 9
  if [ ! -e "$WINEPREFIX/kesmora-ready" ] || [ "$(stat -c %U "$WINEPREFIX")" != "$(id -un ${player:-})" ]; then
    rm -rf "$WINEPREFIX"
    $as_player "$wine" wineboot --init > "$folder/wineboot.log" 2>&1
    $as_player "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d '' /f >> "$folder/wineboot.log" 2>&1
    $as_player wineserver -w
    $as_player touch "$WINEPREFIX/kesmora-ready"
  fi
) 9> "$folder/prefix.lock"
