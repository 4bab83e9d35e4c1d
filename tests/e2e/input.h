// SPDX-License-Identifier: MIT
// Real input through the X server, sent with xdotool.
#pragma once

#include <string>

#include "x_display.h"

// Moves the pointer to a point of the window and reports whether it got there.
bool move_pointer(const x_display &x, const x_window &w, point at);

bool press_left_button(const x_display &x);
bool release_left_button(const x_display &x);

// Presses and releases the left button in one go, as accessibility and
// remote-control tools do: both can reach the game between two of its polls.
bool click_quickly(const x_display &x);
// The same, with the pointer sent on to `then_to` at once: all of it may
// reach the game before it looks.
bool click_quickly_and_move_on(const x_display &x, const x_window &w, point then_to);

bool press_key(const x_display &x, const std::string &key);
bool release_key(const x_display &x, const std::string &key);

// Holds a key long enough for a game that polls it between longer jobs.
bool hold_key(const x_display &x, const std::string &key);

// Presses and releases a key (or a combination such as "shift+Left") with a
// short hold: shorter than a slide at the fastest speed, so a slide's key is
// up before the slide could repeat.
bool tap_key(const x_display &x, const std::string &key);

// Unmaps and maps the window again, as hiding it or switching desktops does.
bool unmap_window(const x_display &x, const x_window &w);
bool map_window(const x_display &x, const x_window &w);
