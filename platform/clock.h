// SPDX-License-Identifier: MIT
// The animation clock: 600 ticks a second, read off the monotonic clock.
// A tick is the start of a 1/600-s period; the count is the number of periods
// begun since the last reset, exactly what a perfect 600-Hz timer would have
// counted, and a wait sleeps until a period begins. No thread keeps it, so
// nothing wakes the game while it has nothing to do.
#pragma once

#include <cstdint>

constexpr int ticks_per_second = 600;

// Ticks counted since the last reset, with those added by add_ticks.
int ticks();
// Counts from 0 again, from the period now running.
void reset_ticks();
// Takes `n` ticks off the count. After a reading of n, this is the reset at
// the moment of that reading: a tick begun since then still counts.
void take_ticks(int n);
// Raises the count without time passing.
void add_ticks(int n);
// Sleeps until the count reaches `n`; returns at once when it has already.
void wait_for_ticks(int n);

// Where the clock's time comes from: the monotonic clock, or a test's own.
using nanoseconds = std::int64_t;
struct time_source
{
    nanoseconds (*now)();
    void (*sleep_until)(nanoseconds);
};
extern const time_source monotonic_time;
void use_time_source(const time_source &source);
