// SPDX-License-Identifier: MIT
// Making bitmaps, loading pictures and fonts, and the failures that stop the
// game at start-up or while it runs.
#pragma once

#include <allegro.h>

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
