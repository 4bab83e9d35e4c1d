// SPDX-License-Identifier: MIT
// What changed on the game's screen since the window last had it. Every pass
// of an animation copies the whole picture to the screen, while a step
// changes a strip of it: only the strip is worth sending on.
#pragma once

#include <vector>

#include <allegro.h>

#include "platform/points_regions_colours.h"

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
