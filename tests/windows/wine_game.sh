#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the Windows game for the end-to-end tests, as their KESMORA_WRAPPER:
# the game's path and arguments follow. Its window goes to the test's
# DISPLAY, Wine keeps to KESMORA_WINE_FOLDER (see wine_folder.sh), and the
# game becomes the very process the test started, so that the test's kill
# ends it and its exit status is the game's.
#   KESMORA_WINE_FOLDER=FOLDER tests/windows/wine_game.sh GAME.exe [ARGUMENT...]
set -eu
# The tests give the game an empty PATH.
PATH=/usr/local/bin:/usr/bin:/bin
export PATH
folder=${KESMORA_WINE_FOLDER:?set KESMORA_WINE_FOLDER to the folder Wine keeps to}
. "$(dirname "$0")/wine_folder.sh"
# The game's folder, laid out for it by the test, is the player's own, as
# an unpacked zip is (its data are links into the build, left as they are);
# a folder on a read-only disk stays as it is.
[ -z "$as_player" ] || chown -R --no-dereference "$player" . 2> /dev/null || true
# A server still up from the last game keeps that game's display and its
# size: the new game would take its scale from the old screen.
$as_player wineserver -k 2> /dev/null || true
# KESMORA_WINE_WAIT=1: back only once every program it started has ended,
# as an uninstaller hands its work to a copy of itself and returns at once.
if [ "${KESMORA_WINE_WAIT:-}" = 1 ]; then
  status=0
  $as_player "$wine" "$@" || status=$?
  $as_player wineserver -w
  exit "$status"
fi
exec $as_player "$wine" "$@"
