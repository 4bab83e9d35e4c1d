// SPDX-License-Identifier: MIT
// The shared bitmaps and fonts, and drawing and erasing sprites on them.
#pragma once

#include <allegro.h>

#include "platform/points_regions_colours.h"

// Bitmaps made once at start-up and used by every part of the game.
extern BITMAP *background;    // the current full-screen picture, source of erasing
extern BITMAP *back_buffer;   // the composition, presented to the screen
extern BITMAP *next_frame;    // the picture a curtain reveals
extern BITMAP *prev_frame;    // the picture a curtain rolls away
extern BITMAP *spare_frame;   // scratch; the finale's foreground picture
extern BITMAP *row_strip;     // one board row in flight
extern BITMAP *column_strip;  // one board column in flight
extern BITMAP *sprite_sheet;
extern BITMAP *arrow_sprite;

extern FONT *font_f12;
extern FONT *font_f16;
extern FONT *font_f18;

inline int make_colour(rgb c)
{
    return makecol(c.r, c.g, c.b);
}

// Destroys the shared bitmaps and fonts and shuts the graphics library down.
void release_graphics();

// Draws a region of the sprite sheet, masked, with its top-left at a point.
void draw_sprite_region(BITMAP *target, const region &r, point at);

// Erases an area of a bitmap by copying it back from `background`.
void erase_area(BITMAP *target, const region &area);
