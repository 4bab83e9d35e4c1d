// SPDX-License-Identifier: MIT
// How late the system may wake a sleeping thread, to gather wake-ups; a new
// thread takes its starter's slack.
#pragma once

// Sets the calling thread's slack and returns the one it had; where the
// system has no such setting nothing changes and 0 comes back.
long exchange_thread_slack(long nanoseconds);
