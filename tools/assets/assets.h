// SPDX-License-Identifier: MIT
// The generator's parts: each draws or composes one kind of data file.
#pragma once

#include <string>
#include <vector>

#include "raster.h"
#include "resources/languages.h"
#include "text_check.h"
#include "typefaces.h"

// The colour of the board's grid: the gap round every tile's rounded face,
// and the goal-size copy's closing column and row.
constexpr rgb tile_grid_colour{9, 12, 22};

// The row within the heading's sprite where the game background's divider
// runs beneath the word.
constexpr double heading_rule_y = 50.5;

// Pictures, 800 x 600.
picture draw_title_picture();
picture draw_game_picture();
// Its top rows are the finale's foreground strip, mask colour where the
// crossing figure shows through.
picture draw_finale_picture(const picture &game_picture);

// The sprite sheet. The pictures the sprites land on serve as mattes for
// their antialiased edges.
void draw_tile_strip(picture &sheet);
picture draw_sprite_sheet(const typefaces &type, const picture &game_picture, const language_table &words);

// One tile of a colour, face and emblem, over 0 .. cell_size in the current
// user space.
void draw_tile_art(cairo_t *cr, int colour);

// The desktop icon at each size, as <dir>/<size>x<size>/kesmora.png.
void write_icons(const std::string &dir);

picture draw_pointer();

// F12, F16 and F18 into a directory; what the game will print with them.
bitmap_fonts write_bitmap_fonts(const std::string &dir);

std::vector<short> synthesize_click(int rate);

// The whole of a language's tekst.txt, UTF-8 with CR LF line ends.
std::string game_text(const language_table &words);
