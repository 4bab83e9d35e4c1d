// SPDX-License-Identifier: MIT
// Pictures read back from the X server, and how to compare their colours.
#pragma once

#include <string>
#include <vector>

#include "board/layout.h"

// A rectangle of the game window's pixels, addressed in window coordinates.
struct image
{
    region area{};
    std::vector<rgb> pixels;
};

rgb pixel_at(const image &picture, int x, int y);
inline rgb pixel_at(const image &picture, point p) { return pixel_at(picture, p.x, p.y); }

// The game draws in 16-bit colour: whatever the display's depth, a pixel it
// drew as `drawn` keeps the top 5/6/5 bits of red/green/blue.
bool looks_like(rgb seen, rgb drawn);

bool same_colour(rgb a, rgb b);
bool same_colours(const std::vector<rgb> &a, const std::vector<rgb> &b);
std::string describe(rgb c);

// How many pixels of an area of the picture look like a colour.
int count_pixels(const image &picture, const region &area, rgb drawn);

// The pixels of one area of a picture, for comparing two looks of it.
std::vector<rgb> cut(const image &picture, const region &area);

// Writes the picture as a PNG and returns the path; an empty string when
// it could not be written.
std::string save_png(const image &picture, const std::string &path);
