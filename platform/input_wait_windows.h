// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// The whole milliseconds a system wait is given so that it ends at a
// deadline `left` away and never before it: rounded up once, from the steady
// clock. None once the deadline has passed; never the system's "forever".
unsigned long wait_timeout_ms(std::chrono::steady_clock::duration left);
