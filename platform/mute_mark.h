// SPDX-License-Identifier: MIT
// The speaker mark that shows on the window while the sound is muted. It is
// drawn over whatever the screen shows and keeps what it covers, so hiding
// it gives the picture back; a frame presented under it brings it up again.
#pragma once

#include "platform/points_regions_colours.h"

struct BITMAP;

// Where the mark stands and its picture in the sprite sheet; set once at
// start-up.
void place_mute_mark(const region &sprite, point at);

// Shows the mark on the screen, or hides it and restores what it covered.
void show_mute_mark(bool shown);
bool mute_mark_shown();

// After rows y .. y + h - 1 of a frame reached the screen: the mark goes
// back on top of them if it is shown there.
void draw_mute_mark(int y, int h);

// Copies the whole screen into `to` as the game drew it: without the mark.
void copy_screen_without_mark(BITMAP *to);

// Whether a point of the screen lies on the shown mark (any thread).
bool on_mute_mark(int x, int y);
