// SPDX-License-Identifier: MIT
// The clock's time off the performance counter, slept on with a waitable
// timer. Windows' own timer ticks every 15.6 ms unless a program asks for
// finer: the game asks for 1 ms for as long as it runs, and for a
// high-resolution timer where the system has one.
#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <timeapi.h>

namespace {

constexpr nanoseconds second = 1'000'000'000;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, newer than the compiler's headers:
// Windows 10 from 1803 on; older systems refuse it.
constexpr DWORD high_resolution_timer = 0x00000002;

std::int64_t counter_frequency()
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

// Split into whole seconds so that no product overflows however long the
// machine has run.
nanoseconds read_counter()
{
    static const std::int64_t frequency = counter_frequency();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart / frequency * second + c.QuadPart % frequency * second / frequency;
}

HANDLE make_timer()
{
    static const bool fine_ticks = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)fine_ticks;
    const HANDLE fine = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS);
    return fine ? fine : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

// Never returns before `when`: a timer that fires a little early, or none at
// all, is made up for by another wait.
void sleep_until_counter(nanoseconds when)
{
    thread_local const HANDLE timer = make_timer();
    for (nanoseconds now = read_counter(); now < when; now = read_counter()) {
        // Relative due times are negative, in units of 100 ns, rounded up.
        LARGE_INTEGER due;
        due.QuadPart = -((when - now + 99) / 100);
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(static_cast<DWORD>((when - now + 999'999) / 1'000'000));
    }
}

}  // namespace

const time_source monotonic_time{read_counter, sleep_until_counter};
