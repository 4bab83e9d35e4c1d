// SPDX-License-Identifier: MIT
// The 40 lines of "tekst.txt".
#pragma once

#include <cstddef>
#include <string>

#include "resources/text_layout.h"

// Only the start of the file is read, so a huge file or a device standing in
// for it cannot flood memory or keep the game from its title.
constexpr std::size_t text_file_limit = 64 * 1024;
// A line is cut after this many bytes: as many as the window is pixels wide,
// and no glyph is narrower than a pixel, so the rest could never be seen.
constexpr std::size_t text_line_limit = 800;

extern std::string text_slots[text_slot_count];

// Fills the slots from the current language's text file; a missing file
// leaves them empty.
void load_text_slots();

// A text file the game can show: a regular file, within the limit, all of it
// UTF-8.
bool text_file_is_sound(const std::string &path);
