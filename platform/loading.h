// SPDX-License-Identifier: MIT
// Making bitmaps, loading pictures and fonts; what cannot be made or loaded
// stops the game (platform/fatal_failure.h).
#pragma once

#include <allegro.h>

// A new bitmap, or the game stops for want of memory.
BITMAP *make_bitmap(int w, int h);

// Loads a picture, or stops the game with a message naming the file.
BITMAP *load_picture(const char *path);

// Loads a font image, or stops the game with a message naming the file.
FONT *load_game_font(const char *path);

// Loads a picture into a handle, releasing the one it held; the new picture
// must be the size of the old, or the game cannot go on.
void replace_picture(BITMAP *&handle, const char *path);
