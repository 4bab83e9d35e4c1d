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

// Asks the X server whether the left button the library holds down is still
// down, without waiting for the answer: the library's input thread asks on its
// next round, and when the server has it up the library is told so, which
// ends the drag. Without the library's X state (another library version,
// another driver, or KESMORA_LIBRARY_BUTTONS set) the library's own state
// stands and nothing is asked.
void ask_left_button_state();

// The library's input thread asks a waiting question: the answer takes a
// round trip to the server, so it is asked where no frame waits for it.
void answer_left_button_state();
