// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr nanoseconds second = 1'000'000'000;

const time_source *source = &monotonic_time;

// Periods are numbered from the monotonic clock's zero; split into whole
// seconds so that no product overflows however long the machine has run.
std::int64_t period_at(nanoseconds t)
{
    return t / second * ticks_per_second + t % second * ticks_per_second / second;
}

// The first nanosecond of period k.
nanoseconds start_of(std::int64_t k)
{
    const std::int64_t in_second = k % ticks_per_second;
    return k / ticks_per_second * second + (in_second * second + ticks_per_second - 1) / ticks_per_second;
}

// The period at which the count stood at 0; ticks() = now's period - zero.
std::int64_t zero_period;
}  // namespace

void use_time_source(const time_source &s)
{
    source = &s;
    reset_ticks();
}

// Long idle times saturate: the count only ever has to exceed a few ticks.
int ticks()
{
    return static_cast<int>(std::min<std::int64_t>(period_at(source->now()) - zero_period, INT_MAX));
}

void reset_ticks()
{
    zero_period = period_at(source->now());
}

void take_ticks(int n)
{
    zero_period += n;
}

void add_ticks(int n)
{
    zero_period -= n;
}

void wait_for_ticks(int n)
{
    source->sleep_until(start_of(zero_period + n));
}
