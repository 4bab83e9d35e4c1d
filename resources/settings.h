// SPDX-License-Identifier: MIT
// The player's settings kept between games: muted or not, the window's
// scale, fullscreen or not and the language, in a small text file of
// "name = value" lines.
#pragma once

#include <cstddef>
#include <string>

#include "resources/languages.h"

// The window's scale: 0 means the largest whole scale that fits the screen.
constexpr int scale_to_fit = 0;
constexpr int largest_scale = 4;

struct settings
{
    bool muted = false;
    int scale = scale_to_fit;
    bool fullscreen = false;
    // Null: the desktop's language ("auto").
    const language_table *language = nullptr;

    friend bool operator==(const settings &, const settings &) = default;
};

// A file longer than this was not written by the game: it means the defaults.
constexpr std::size_t settings_size_limit = 4096;

// Reads what the lines say; a line with an unknown name or a value out of
// range is skipped, so a garbled file gives the defaults.
settings parse_settings(const std::string &text);
// A scale written as a whole number from 1 to largest_scale; false otherwise.
bool read_fixed_scale(const std::string &value, int &scale);
std::string format_settings(const settings &s);

// Where the settings are kept: "settings.txt" in the folder the installed
// game chose for them, else the file named by KESMORA_SETTINGS, else
// "settings.txt" beside the progress.
std::string settings_file();
// The installed game keeps its settings in this folder from now on.
void keep_settings_in(const std::string &folder);

// The kept settings, or the defaults when the file is missing, unreadable,
// oversized or not a regular file. Never fails.
settings load_settings();

// A toggle made in the game is kept: only that one setting of the file
// changes, so what the command line chose for one game stays out of it.
void keep_muted(bool muted);
void keep_fullscreen(bool fullscreen);
// Null keeps "auto": the desktop's language.
void keep_language(const language_table *language);
