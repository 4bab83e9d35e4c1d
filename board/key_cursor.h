// SPDX-License-Identifier: MIT
// The keyboard's cursor: a frame around one cell of the board, drawn only on
// what is shown, over every present, never into the composition.
#pragma once

extern int cursor_column, cursor_row;
extern bool cursor_shown;

// Shows the cursor on its cell, over this and every later present.
void show_key_cursor();
// Takes the cursor off the screen; the next arrow brings it back.
void hide_key_cursor();
// Moves the cursor one cell, wrapping at the board's edges.
void move_key_cursor(int dx, int dy);
