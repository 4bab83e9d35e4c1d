// SPDX-License-Identifier: MIT
// Line shifts: a row or a column slides one cell, pixel by pixel.
#pragma once

// The row (0..4) or column (0..8) the next shift moves.
extern int shift_line;

void shift_row_left();
void shift_row_right();
void shift_column_up();
void shift_column_down();
