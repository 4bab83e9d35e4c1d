// SPDX-License-Identifier: MIT
// The clock's time off the system's monotonic clock, slept on to the
// nanosecond and through any signal.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr nanoseconds second = 1'000'000'000;

nanoseconds read_monotonic()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * second + t.tv_nsec;
}

void sleep_until_monotonic(nanoseconds when)
{
    const timespec t{static_cast<time_t>(when / second), static_cast<long>(when % second)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace

const time_source monotonic_time{read_monotonic, sleep_until_monotonic};
