// SPDX-License-Identifier: MIT
// The drawing layer: the window, the shared bitmaps and fonts, presenting,
// sprite drawing and erasing, picture and font loading, and the start-up
// failure.
#pragma once

#include <allegro.h>

#include "platform/rect_cover.h"
#include "platform/values.h"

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

// Starts the graphics library, or stops the game when there is no display.
// A display lost later stops the game with one line on stderr and status 1.
void start_graphics_library();

// Opens the game's window at a colour depth and clears it to black, or
// stops the game.
void open_window(int width, int height, int depth);

// Shows the mouse pointer on the screen; the second form draws it with
// `sprite` from now on.
void show_pointer();
void show_pointer(BITMAP *sprite);

// Destroys the shared bitmaps and fonts and shuts the graphics library down.
void release_graphics();

// What a copy to the screen costs beyond its pixels, in pixels' worth, as
// the level-complete wait measured it. On a display of another depth every
// pixel is converted too, so there a call weighs less against its pixels.
copy_price screen_copy_price();

// Copies the whole composition to the screen.
void present();
// Drawn onto the screen after every whole present and never into the
// composition, so nothing that reads the composition sees it; null for none.
using overlay_drawer = void (*)(BITMAP *target);
void set_present_overlay(overlay_drawer draw);

// Copies rows y .. y + h - 1 of the composition to the screen, for a screen
// that already shows the rest of it.
void present_rows(int y, int h);
// How many copies of the composition have reached the screen so far.
extern unsigned long present_count;

// The input loop asks for its button faces on every pass, about a thousand
// times a second, and each paint of the screen is a trip to the X server.
// A face remembers what it last painted and under which present, so the very
// same pixels are not painted again until a present may have covered them.
struct painted_face
{
    long face = -1;
    unsigned long presents = 0;
};
// True when `face` still has to be painted; from then on it counts as painted.
bool needs_painting(painted_face &shown, long face);

// A new bitmap, or the game stops for want of memory.
BITMAP *make_bitmap(int w, int h);

// Loads a picture, or stops the game with a message naming the file.
BITMAP *load_picture(const char *path);

// Loads a font image, or stops the game with a message naming the file.
FONT *load_game_font(const char *path);

// Prints a message naming what failed, releases what was made and exits
// with a non-zero status.
[[noreturn]] void fail_startup(const char *what, const char *path);

// Like fail_startup, for a game already under way: it cannot go on.
[[noreturn]] void fail_playing(const char *what, const char *path);

// Loads a picture into a handle, releasing the one it held; the new picture
// must be the size of the old, or the game cannot go on.
void replace_picture(BITMAP *&handle, const char *path);

// Draws a region of the sprite sheet, masked, with its top-left at a point.
void draw_sprite_region(BITMAP *target, const region &r, point at);

// Erases an area of a bitmap by copying it back from `background`.
void erase_area(BITMAP *target, const region &area);
