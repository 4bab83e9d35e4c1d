// SPDX-License-Identifier: MIT
// The game's window: starting the graphics library, opening the window,
// the pointer, and leaving when the display is lost.
#pragma once

#include <allegro.h>

// Starts the graphics library, or stops the game when there is no display.
// A display lost later stops the game with one line on stderr and status 1.
void start_graphics_library();

// Opens the game's window at a colour depth and clears it to black, or
// stops the game.
void open_window(int width, int height, int depth);

// Shows the mouse pointer on the screen; the second form draws it with
// `sprite` from now on.
void show_pointer();
void show_pointer(BITMAP *sprite);

// True when the X cursor draws the pointer and the library's timer is gone.
bool pointer_timer_stopped();
