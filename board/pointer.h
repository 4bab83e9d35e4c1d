// SPDX-License-Identifier: MIT
// Pointer input: the mouse snapshot, hover zones and drag gestures.
#pragma once

#include "platform/input.h"

struct mouse_state
{
    int x, y, b;
};

// Where the pointer is; the values are the ones the zone tests write.
enum pointer_zone
{
    zone_none = 0,
    zone_board = 1,
    zone_close = 2,
    zone_speed = 3
};

extern mouse_state mouse_snapshot;
// The input counted just before the snapshot was taken, or an earlier count
// while the snapshot shows a press where it was made and not yet where the
// pointer went on: a loop sleeps until input newer than that, whatever other
// waits have seen meanwhile.
extern input_mark mouse_snapshot_input;
extern pointer_zone hover_zone;

// Gesture state, one level long.
extern int press_x, press_y;
extern bool press_active;
extern bool drag_left, drag_right, drag_up, drag_down;

// Copies the library's mouse state into mouse_snapshot and sets hover_zone.
// In a namespace because Allegro has a poll_mouse() of its own.
namespace game
{
void poll_mouse();
}

void reset_gesture();

// The last pass shifted a held drag's line, and the next will shift it again
// without any new input.
bool drag_repeats();
void handle_board_drag();
