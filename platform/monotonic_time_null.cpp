// SPDX-License-Identifier: MIT
// The clock's time off the C++ library's steady clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

using steady = std::chrono::steady_clock;

nanoseconds read_steady()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now().time_since_epoch()).count();
}

void sleep_until_steady(nanoseconds when)
{
    std::this_thread::sleep_until(steady::time_point(std::chrono::duration_cast<steady::duration>(
        std::chrono::nanoseconds(when))));
}

}  // namespace

const time_source monotonic_time{read_steady, sleep_until_steady};
