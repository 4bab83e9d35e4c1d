// SPDX-License-Identifier: MIT
// The pointer's buttons as the X server has them. The library learns of a
// release only from an event to its own window: a button let go while the
// window was unmapped or on another desktop stays down for it, and a drag
// would never end.
#pragma once

// Hooks onto the window coming back into focus.
void watch_window_return();

// The window regained focus or the pointer came back into it (as after the
// window was mapped again) since the last call.
bool window_came_back();

// When the library holds the left button down but the server says it is up,
// the library is told it is up; true when it was. Without the library's X
// state (another library version, another driver, or KESMORA_LIBRARY_BUTTONS
// set) the library's own state stands and this is false.
bool drop_stuck_left_button();
