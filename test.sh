#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds everything from scratch and runs the whole test suite, the headless
# suites on the null platform, the sanitizer runs (tests/sanitizers/run.sh),
# then the Windows build under Wine (tests/windows/run.sh).
set -eu
cd "$(dirname "$0")"
scripts/setup --tests
rm -rf build-test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
# The null platform: the game and the suites that run its platform code
# again with no display, no sound and nothing of the system beyond the C++
# library, on the data the desktop build has just made. The solver is built
# against it but not run again, nor are the fuzzers: they exercise no
# platform code of their own, and ran above.
rm -rf build-test-null
cmake -S . -B build-test-null -DCMAKE_BUILD_TYPE=Release -DKESMORA_PLATFORM=null \
  -DKESMORA_DATA_FROM="$(pwd)/build-test/data"
cmake --build build-test-null -j"$(nproc)" --target kesmora unit_tests timer_tests solver_tests
(cd build-test-null && ctest --output-on-failure -j"$(nproc)" -LE "fuzz|solver")
tests/sanitizers/run.sh
tests/windows/run.sh
