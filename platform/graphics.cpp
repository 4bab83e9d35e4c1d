// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <initializer_list>

#include "platform/scaled_window.h"

// Holds the bitmaps and fonts the screens share, null until something is loaded into them, and
// draws sprites, erases areas and tears everything down through them.
BITMAP *background;
BITMAP *back_buffer;
BITMAP *next_frame;
BITMAP *prev_frame;
BITMAP *spare_frame;
BITMAP *row_strip;
BITMAP *column_strip;
BITMAP *sprite_sheet;
BITMAP *arrow_sprite;

FONT *font_f12;
FONT *font_f16;
FONT *font_f18;

void release_graphics()
{
    // The list holds the addresses of the globals, so each one is really nulled and a second call
    // finds nothing left to destroy.
    for (BITMAP **b : {&background, &sprite_sheet, &back_buffer, &next_frame, &prev_frame,
                       &spare_frame, &arrow_sprite, &row_strip, &column_strip}) {
        destroy_bitmap(*b);
        *b = nullptr;
    }
    // Unlike destroy_bitmap, destroy_font does not take a null pointer.
    for (FONT **f : {&font_f12, &font_f16, &font_f18}) {
        if (*f)
            destroy_font(*f);
        *f = nullptr;
    }
    close_scaled_window();
    allegro_exit();
}

void draw_sprite_region(BITMAP *target, const region &r, point at)
{
    masked_blit(sprite_sheet, target, r.x, r.y, at.x, at.y, r.w, r.h);
}

void erase_area(BITMAP *target, const region &area)
{
    // Source and target use the same coordinates, so the target must be laid out like the full
    // background.
    blit(background, target, area.x, area.y, area.x, area.y, area.w, area.h);
}
