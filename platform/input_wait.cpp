// SPDX-License-Identifier: MIT
// The standard library's lock and condition variable, for x11 and null:
// there its timed wait sleeps on the steady clock itself.
#include "platform/input_wait.h"

#include <condition_variable>
#include <mutex>

namespace
{
std::mutex input_mutex;
std::condition_variable input_woken;
}  // namespace

input_lock::input_lock()
{
    input_mutex.lock();
}

input_lock::~input_lock()
{
    input_mutex.unlock();
}

void wake_input_sleepers()
{
    input_woken.notify_all();
}

// The lock stays the caller's: the wait borrows it.
bool sleep_on_input(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> held(input_mutex, std::adopt_lock);
    const bool in_time = input_woken.wait_until(held, until) == std::cv_status::no_timeout;
    held.release();
    return in_time;
}

void sleep_on_input()
{
    std::unique_lock<std::mutex> held(input_mutex, std::adopt_lock);
    input_woken.wait(held);
    held.release();
}
