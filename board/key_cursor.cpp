// SPDX-License-Identifier: MIT
#include "board/key_cursor.h"

#include "board/layout.h"
#include "platform/graphics.h"
#include "platform/presenter.h"

// The cell and the shown flag are shared with the keyboard code. The overlay reads the cell
// whenever it is drawn, so a move only changes the coordinates and presents again.
int cursor_column = cursor_start_column, cursor_row = cursor_start_row;
bool cursor_shown = false;

static void draw_ring(BITMAP *target, int inset, int width, rgb colour)
{
    const int x = cell_x(cursor_column) + inset, y = cell_y(cursor_row) + inset;
    // rect() includes both corners: an inset of 2 gives a span of 75, covering pixels 2 to 77 of
    // the cell's 0 to 79.
    const int span = cell_size - 1 - 2 * inset;
    for (int i = 0; i < width; ++i)
        rect(target, x + i, y + i, x + span - i, y + span - i, make_colour(colour));
}

static void draw_key_cursor(BITMAP *target)
{
    draw_ring(target, cursor_inset, cursor_dark_width, cursor_dark_colour);
    draw_ring(target, cursor_inset + cursor_dark_width, cursor_light_width, cursor_light_colour);
}

void show_key_cursor()
{
    cursor_shown = true;
    set_present_overlay(draw_key_cursor);
    present();
}

void hide_key_cursor()
{
    if (!cursor_shown)
        return;
    cursor_shown = false;
    set_present_overlay(nullptr);
    present();
}

static int wrapped(int v, int count)
{
    // The remainder of a negative number is negative or zero, hence the added count: -1 of 9
    // columns becomes 8.
    return (v % count + count) % count;
}

void move_key_cursor(int dx, int dy)
{
    cursor_column = wrapped(cursor_column + dx, board_columns);
    cursor_row = wrapped(cursor_row + dy, board_rows);
    show_key_cursor();
}
