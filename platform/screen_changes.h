// SPDX-License-Identifier: MIT
// The game's own screen: a bitmap the game draws into in place of the
// library's, and what changed on it since the window last had it. Every
// pass of an animation copies the whole picture to the screen, while a step
// changes a strip of it: only the strip is worth sending on.
#pragma once

#include <vector>

#include <allegro.h>

#include "platform/points_regions_colours.h"

// Row y of a bitmap of the game's 16-bit colours.
const unsigned short *pixel_row(BITMAP *b, int y);

// The screen as the window last had it, row after row, 16 bits a pixel.
struct sent_screen
{
    std::vector<unsigned short> pixels;
    int w = 0, h = 0;
};

// From now on the window has the whole of `from`.
void keep_sent_screen(sent_screen &sent, BITMAP *from);

// The part of a region of `now` whose pixels differ from what was sent,
// which from now on counts as sent; empty when none do.
region changed_part(sent_screen &sent, BITMAP *now, const region &r);

// The library's own screen while the game draws into a bitmap of its own;
// null before the game took it over.
BITMAP *library_own_screen();

// From now on the game draws into a bitmap of its own, which starts as the
// library's screen stands; false when it did already or there is no screen.
bool take_over_screen();

// The library's screen comes back as `screen`, and the game's bitmap goes.
void give_back_screen();

// The part of `area` on the picture that a scaled window still has to show;
// empty when there is none, or when, without a scaled window (`scaling`
// false), the part was copied straight to the library's own screen.
region area_to_scale(const region &area, bool scaling);
