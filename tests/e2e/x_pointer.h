// SPDX-License-Identifier: MIT
// Pointer and key events sent straight through the test's X connection (XTest). A
// separate xdotool process per event costs up to a few hundred ms on a busy
// machine: too slow to let go of a drag while its shift is running.
#pragma once

#include <gtest/gtest.h>

#include "session.h"

testing::AssertionResult pointer_to(session &s, point at);
void left_button(session &s, bool down);

// Presses or releases the key of a keysym name ("Right", "Shift_L").
void fake_key(session &s, const char *keysym_name, bool down);
