// SPDX-License-Identifier: MIT
// The pointer's buttons on Windows: the library's own state stands. (A
// release it missed while the window was away is not asked of the system
// yet: the game would need the library's private button state to end the
// drag.)
#include "platform/button_check.h"

void watch_window_return()
{
}

bool window_came_back()
{
    return false;
}

void ask_left_button_state()
{
}

void answer_left_button_state()
{
}
