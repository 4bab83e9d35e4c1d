#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows build from a bare machine: its packages, the libraries from
# Debian's sources (kept in build-windows-deps, rebuilt only when their
# inputs change), the whole game cross-built afresh into build-windows with
# the data a Linux build of this tree made (KESMORA_DATA_FROM, build-test/data
# by default), its portable zip and installer (build-windows/dist), its
# system tests run under Wine, and then the game and its installer under
# Wine through that Linux build's end-to-end harness (the cases labelled
# windows).
#   tests/windows/run.sh
set -eu
cd "$(dirname "$0")/../.."
data=${KESMORA_DATA_FROM:-$(pwd)/build-test/data}
if [ ! -d "$data" ]; then
  echo "run.sh: no game data in $data: build the Linux game first (./test.sh does) or set KESMORA_DATA_FROM" >&2
  exit 1
fi
data=$(cd "$data" && pwd)
host=$(dirname "$data")
scripts/setup --windows
prefix=${KESMORA_WIN_PREFIX:-$(pwd)/build-windows-deps}
packaging/windows/build-dependencies.sh "$prefix"
export KESMORA_WIN_PREFIX="$prefix"
rm -rf build-windows
cmake -S . -B build-windows -DKESMORA_PLATFORM=windows -DKESMORA_DATA_FROM="$data" \
  -DCMAKE_TOOLCHAIN_FILE=packaging/windows/toolchain-x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
packaging/windows/installer.sh build-windows "$data" "$prefix" build-windows/dist
(cd build-windows && ctest --output-on-failure)
cmake "$host" -DKESMORA_WINDOWS_GAME="$(pwd)/build-windows/kesmora.exe" \
  -DKESMORA_WINDOWS_INSTALLER="$(pwd)/build-windows/dist/kesmora-setup.exe" > /dev/null
cmake --build "$host" -j"$(nproc)" --target e2e_tests e2e_player_tests
# A group that fails runs once more, and fails the run if it fails again:
# now and then, under load, Wine 8's DirectInput never answers the library's
# release of its devices at exit and the game hangs there (a white window,
# seen about once in several hundred exits).
(cd "$host" && ctest --output-on-failure -j"$(nproc)" -L windows --repeat until-pass:2)
