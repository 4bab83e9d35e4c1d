// SPDX-License-Identifier: MIT
// Data files that are whole but unfit for the game: made here, byte by byte,
// so each test shows exactly what is wrong with its file.
#pragma once

#include <string>

// An uncompressed 24-bit BMP of one grey.
std::string plain_bmp(int width, int height);

// An 8-bit run-length BMP that claims width x height and holds nothing but
// its end mark: a kilobyte that would make the loader take gigabytes.
std::string run_length_bomb_bmp(int width, int height);

// A font image in the layout the graphics library grabs from, its 95
// glyphs each a solid glyph_width x glyph_height block.
std::string blocky_font_pcx(int glyph_width, int glyph_height);

// An 8-bit PCX, all palette index 0: a picture, but not a font.
std::string blank_pcx(int width, int height);
