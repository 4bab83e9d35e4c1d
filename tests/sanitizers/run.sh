#!/bin/sh
# SPDX-License-Identifier: MIT
# The game and its tests built again from scratch with sanitizers; any
# report fails the run.
#   build-asan: AddressSanitizer and UndefinedBehaviorSanitizer over the unit
#     tests and one end-to-end game (opening screens, a level, drags at both
#     speeds, the close button and a clean exit, leak check included).
#   build-tsan: ThreadSanitizer over the clock-paced loops and input arriving
#     on another thread, as the graphics library delivers it.
set -eu
cd "$(dirname "$0")/../.."
jobs=$(nproc)
e2e_case='first_level/playing.drags_count_and_speed_then_closing/closed_by_its_button_on_16_bit'
# A hang, not a slow machine.
limit=300

# The end-to-end test passes its environment on to the game it starts, so a
# report in the game ends it with a non-zero status and fails the test.
export ALSOFT_DRIVERS=null
# Some end-to-end tests preload a stand-in rand() into the game, ahead of
# the ASan runtime.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=1:verify_asan_link_order=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:suppressions=$(pwd)/tests/sanitizers/tsan.supp"

# -O1 with line tables only: reports name files and lines, and the build
# takes about two thirds of the time that -O2 -g does.
configure() {
  rm -rf "$1"
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DKESMORA_SANITIZE="$2"
}

configure build-asan address,undefined
cmake --build build-asan -j"$jobs" --target kesmora unit_tests e2e_tests
(cd build-asan/tests && timeout "$limit" ./unit_tests --gtest_brief=1)
timeout "$limit" build-asan/tests/e2e/e2e_tests --gtest_filter="$e2e_case"

configure build-tsan thread
cmake --build build-tsan -j"$jobs" --target timer_tests
(cd build-tsan/tests && timeout "$limit" ./timer_tests --gtest_brief=1)
