// SPDX-License-Identifier: MIT
// No window system to ask: the library's own button state stands.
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
