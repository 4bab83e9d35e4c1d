// SPDX-License-Identifier: MIT
// Every text of a language against the place the game shows it in and the
// font it is shown in: the build stops on a text too long for its place or
// with a character its font lacks, naming the table's line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "resources/languages.h"

// A bitmap font as the game's grabber reads it: one box a character, from
// the first code point on, each as wide as the character's advance.
struct bitmap_font_metrics
{
    char32_t first = U' ';
    std::vector<int> advances;
};
// By the font's file name, "F16.pcx".
using bitmap_fonts = std::map<std::string, bitmap_font_metrics>;

// "file:line: what" for each text of the language that breaks a rule of its
// place; none when all fit.
std::vector<std::string> check_language_texts(const language_table &words, const bitmap_fonts &fonts);

// The same for the words drawn into the pictures, against the faces they
// are set in.
std::vector<std::string> check_picture_words(const language_table &words);

// "file:line: what", naming where the text is written.
std::string at_line(const table_text &t, const std::string &what);
