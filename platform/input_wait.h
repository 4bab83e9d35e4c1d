// SPDX-License-Identifier: MIT
// The lock that input is counted and queued under, and the game's sleep on
// it until input comes. Each system's own: a timed wait must end at its
// deadline on the steady clock, and the standard one does not everywhere.
#pragma once

#include <chrono>

// Holds the lock for as long as it lives.
struct input_lock
{
    input_lock();
    ~input_lock();
    input_lock(const input_lock &) = delete;
    input_lock &operator=(const input_lock &) = delete;
};

// Wakes every sleep on input.
void wake_input_sleepers();

// With the lock held: lets it go while asleep and takes it again on waking,
// when woken, at the deadline or for no reason (the caller looks again).
// False once the deadline has passed.
bool sleep_on_input(std::chrono::steady_clock::time_point until);
void sleep_on_input();
