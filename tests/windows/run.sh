#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows build from a bare machine: its packages, the libraries from
# Debian's sources (kept in build-windows-deps, rebuilt only when their
# inputs change), the Windows platform cross-built afresh into build-windows
# and its tests run under Wine.
#   tests/windows/run.sh
set -eu
cd "$(dirname "$0")/../.."
scripts/setup --windows
prefix=${KESMORA_WIN_PREFIX:-$(pwd)/build-windows-deps}
packaging/windows/build-dependencies.sh "$prefix"
export KESMORA_WIN_PREFIX="$prefix"
rm -rf build-windows
cmake -S . -B build-windows -DKESMORA_PLATFORM=windows \
  -DCMAKE_TOOLCHAIN_FILE=packaging/windows/toolchain-x86_64-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"
(cd build-windows && ctest --output-on-failure)
