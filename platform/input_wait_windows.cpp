// SPDX-License-Identifier: MIT
// The system's own lock and condition variable, slept on for a timeout
// reckoned from the steady clock. The standard timed wait goes through the
// threads library's deadline on the system clock, rounded to milliseconds
// at both ends and set against the system's coarse time of day: a 1 ms
// pause took 2 under Wine, and may take a whole tick of the system's timer.
#include "platform/input_wait.h"
#include "platform/input_wait_windows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
SRWLOCK input_srw = SRWLOCK_INIT;
CONDITION_VARIABLE input_woken = CONDITION_VARIABLE_INIT;
}  // namespace

unsigned long wait_timeout_ms(std::chrono::steady_clock::duration left)
{
    if (left <= left.zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms < INFINITE ? static_cast<unsigned long>(ms) : INFINITE - 1;
}

input_lock::input_lock()
{
    AcquireSRWLockExclusive(&input_srw);
}

input_lock::~input_lock()
{
    ReleaseSRWLockExclusive(&input_srw);
}

void wake_input_sleepers()
{
    WakeAllConditionVariable(&input_woken);
}

bool sleep_on_input(std::chrono::steady_clock::time_point until)
{
    const unsigned long ms = wait_timeout_ms(until - std::chrono::steady_clock::now());
    if (ms == 0)
        return false;
    SleepConditionVariableSRW(&input_woken, &input_srw, ms, 0);
    return std::chrono::steady_clock::now() < until;
}

void sleep_on_input()
{
    SleepConditionVariableSRW(&input_woken, &input_srw, INFINITE, 0);
}
