#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows game under Wine against the Linux game, in one table: start-up
# to window (Wine's prefix kept, and a first start that makes it), both
# curtains and the shifts at "1" and "5" against their ideal, CPU while idle
# on a board (the game, the game with wineserver and Wine's helpers, the X
# server) at 1 x, 2 x and 3 x, and the size of each download (the portable
# zip, the installer; the Debian package beside them). Builds what it needs:
# the Linux game in Release (build/), the libraries (KESMORA_WIN_PREFIX,
# build-windows-deps by default; only what changed), the Windows game
# (build-windows), the zip, the installer and the package. The measured run
# keeps to two cores (BENCH_CORES, the last two by default), as a small
# machine has them. Figures, never pass or fail. Takes about 13 minutes
# once the libraries are built; the builds' output goes to build/bench/windows-build.log.
#   bench/windows.sh
set -eu
cd "$(dirname "$0")/.."
# Builds stay light on a machine shared with other work.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
scripts/setup --tests --windows
mkdir -p build/bench
build_log=$(pwd)/build/bench/windows-build.log
trap 'echo "windows.sh: a build failed: see $build_log" >&2' EXIT
{
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
  # The whole tree: the Debian package takes what its install rules name.
  cmake --build build -j"$jobs"
  prefix=${KESMORA_WIN_PREFIX:-$(pwd)/build-windows-deps}
  packaging/windows/build-dependencies.sh "$prefix"
  export KESMORA_WIN_PREFIX="$prefix"
  cmake -S . -B build-windows -DKESMORA_PLATFORM=windows -DKESMORA_DATA_FROM="$(pwd)/build/data" \
    -DCMAKE_TOOLCHAIN_FILE=packaging/windows/toolchain-x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release
  cmake --build build-windows -j"$jobs" --target kesmora

  downloads=$(pwd)/build/bench/downloads
  rm -rf "$downloads"
  packaging/windows/installer.sh build-windows build/data "$prefix" "$downloads"
  cpack -G DEB --config build/CPackConfig.cmake -B "$downloads/deb"
} > "$build_log" 2>&1
trap - EXIT
set -- "$downloads"/deb/kesmora_*.deb

last=$(($(nproc) - 1))
cores=${BENCH_CORES:-$((last > 0 ? last - 1 : 0))-$last}
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg); measured on cores $cores"
started=$(date +%s)
log=build/bench/windows.log
status=0
BENCH_WINDOWS_GAME="$(pwd)/build-windows/kesmora.exe" BENCH_PORTABLE_ZIP="$downloads/kesmora-windows-portable.zip" \
  BENCH_INSTALLER="$downloads/kesmora-setup.exe" BENCH_DEBIAN_PACKAGE="$1" \
  taskset -c "$cores" build/bench/bench_windows_timing --gtest_brief=1 > "$log" 2>&1 || status=$?
grep '^|' "$log"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg); measured in $(($(date +%s) - started)) s"
[ "$status" -eq 0 ] || echo "some figures were not measured: see $log" >&2
exit "$status"
