#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds everything from scratch and runs the whole test suite, then the
# sanitizer runs (tests/sanitizers/run.sh).
set -eu
cd "$(dirname "$0")"
scripts/setup --tests
rm -rf build-test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
tests/sanitizers/run.sh
