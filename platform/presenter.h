// SPDX-License-Identifier: MIT
// Frames reaching the window: whole or in rows, and what a copy costs.
#pragma once

#include <allegro.h>

#include "platform/rect_cover.h"

// Shows the picture at this whole-number scale (1 to 4) once the window opens;
// without it the largest scale that fits the screen is taken.
void request_scale(int scale);

// Starts fullscreen (true) or in a window (false, the default).
void request_fullscreen(bool on);
// F11 and Alt+Enter: fullscreen or back, on the library's input thread.
void toggle_fullscreen();
bool fullscreen_shown();

// Takes over the open window: from now on the game draws into a screen of
// its own, which reaches the window at the scale through the calls below.
void start_presenter();

// Which way frames reach the window: "scaled" or "plain".
const char *presenting_path();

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

// What was drawn straight onto the screen in this region reaches the window,
// with the next frame sent or within the library's next input round.
void show_drawn(const region &r);
// The same for whole rows of the picture drawn anew over the region's
// height: the speaker mark goes back over them first.
void show_drawn_rows(const region &r);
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
