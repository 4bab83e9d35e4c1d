// SPDX-License-Identifier: MIT
#include "board/pointer.h"

#include <allegro.h>

#include "board/layout.h"
#include "board/level_setup.h"
#include "board/key_cursor.h"
#include "board/slides.h"
#include "platform/button_check.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "platform/input.h"

mouse_state mouse_snapshot;
input_mark mouse_snapshot_input;
pointer_zone hover_zone;

int press_x, press_y;
bool press_active;
bool drag_left, drag_right, drag_up, drag_down;

// A drag counts once the pointer has gone more than drag_threshold pixels
// along one axis while straying at most drag_tolerance along the other.
constexpr int drag_threshold = 15;
constexpr int drag_tolerance = 14;

void game::poll_mouse()
{
    // A release the library never saw (the window was hidden when it came)
    // is asked of the server when the window comes back and on every repeat
    // of a held drag.
    if (window_came_back() || drag_repeats())
        ask_left_button_state();
    hover_zone = zone_none;
    const input_mark mark = mark_input();
    // A press released again since the last poll still counts, in this pass,
    // and a new press is first seen where it was made: the pointer may have
    // moved on since, even out of the button it clicked.
    const int pressed = take_pressed_buttons();
    const int b = mouse_b | pressed;
    // The next pass then looks again at once: the snapshot is not yet all
    // the input counted, so its mark stays behind.
    if ((pressed & 1) && !(mouse_snapshot.b & 1)) {
        const press_place p = left_press_place();
        mouse_snapshot = {p.x, p.y, b};
    } else {
        const press_place at = pointer_position();
        mouse_snapshot = {at.x, at.y, b};
        mouse_snapshot_input = mark;
    }
    const int x = mouse_snapshot.x, y = mouse_snapshot.y;
    if (contains(board_zone, x, y))
        hover_zone = zone_board;
    if (contains(close_zone, x, y))
        hover_zone = zone_close;
    if (contains(speed_zone, x, y))
        hover_zone = zone_speed;
}

void reset_gesture()
{
    press_x = press_y = 0;
    press_active = false;
    drag_left = drag_right = drag_up = drag_down = false;
}

static void track_press(int x, int y, int b)
{
    if (hover_zone == zone_board && b == 1) {
        if (!press_active) {
            press_x = x;
            press_y = y;
            drag_left = drag_right = drag_up = drag_down = false;
            press_active = true;
        }
    } else if (b == 0) {
        press_active = false;
    }
}

// Flags are only ever set here; a new press is what clears them.
static void update_directions(int x, int y)
{
    const int dx = x - press_x, dy = y - press_y;
    const bool level_x = dy >= -drag_tolerance && dy <= drag_tolerance;
    const bool level_y = dx >= -drag_tolerance && dx <= drag_tolerance;
    if (dx > drag_threshold && level_x)
        drag_right = true;
    if (dx < -drag_threshold && level_x)
        drag_left = true;
    if (dy < -drag_threshold && level_y)
        drag_up = true;
    if (dy > drag_threshold && level_y)
        drag_down = true;
}

bool drag_repeats()
{
    return matched_count < cell_count && mouse_snapshot.b == 1 && hover_zone == zone_board &&
           (drag_left || drag_right || drag_up || drag_down);
}

void handle_board_drag()
{
    const int x = mouse_snapshot.x, y = mouse_snapshot.y, b = mouse_snapshot.b;
    track_press(x, y, b);
    update_directions(x, y);
    if (matched_count >= cell_count || b != 1 || hover_zone != zone_board)
        return;

    // Every set flag fires on every pass, so a held drag keeps shifting.
    const int row = (y - board_y) / cell_size, column = (x - board_x) / cell_size;
    if (drag_left || drag_right || drag_up || drag_down)
        hide_key_cursor();
    if (drag_left)
        play_slide({slide_way::row_left, row});
    if (drag_right)
        play_slide({slide_way::row_right, row});
    if (drag_up)
        play_slide({slide_way::column_up, column});
    if (drag_down)
        play_slide({slide_way::column_down, column});
    count_matches();
    present();
}
