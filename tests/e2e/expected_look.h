// SPDX-License-Identifier: MIT
// What the screen must show, drawn here the way the game draws it: text and
// sprites on a bitmap of our own, from the same data files, then compared
// pixel by pixel with a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image.h"

// One pixel the game draws and its colour.
struct drawn_pixel
{
    point at;
    rgb colour;
};
using look = std::vector<drawn_pixel>;

look text_look(const char *font_file, point at, rgb colour, const std::string &text);
// Several prints in one font, later ones over earlier ones, as a shadow and
// its text.
struct print
{
    std::string text;
    point at;
    rgb colour;
};
look prints_look(const char *font_file, const std::vector<print> &prints);
// How wide the font prints a text, in pixels.
int text_width(const char *font_file, const std::string &text);
// A sprite of the home language's sheet, or of another's named sheet.
look sprite_look(const region &sprite, point at, const std::string &sheet_file = "grafika/kes_abc.bmp");

// Every pixel of `expected` shows its colour in `picture`.
testing::AssertionResult shows_look(const image &picture, const look &expected, const std::string &what);

// The speed digit that the button shows, unlit.
look speed_digit_look(int speed);
