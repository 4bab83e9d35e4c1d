// SPDX-License-Identifier: MIT
// The languages the game speaks: one table of words each, in
// resources/languages/<code>.cpp, listed in the build. The generator draws
// the pictures' words and writes the text file from a table; the game
// prints the few words that are its own from it. Texts are UTF-8.
#pragma once

#include <span>
#include <string>

#include "resources/data_files.h"
#include "resources/text_layout.h"

// A text with the line of the table that holds it, so that a text too long
// for its place is named where it is written. (The builtins, unlike
// std::source_location, are there in every compiler the project uses.)
struct table_text
{
    const char *text;
    const char *file;
    unsigned line;
    constexpr table_text(const char *t, const char *file = __builtin_FILE(), unsigned line = __builtin_LINE())
        : text(t), file(file), line(line)
    {
    }
};

struct language_table
{
    const char *code;  // as in a locale's name, --language and the settings
    const char *name;  // in the language itself
    // The text file: the title's lines 1..9 and, in place of slot 10, its
    // credit line; the rules page's 19 lines.
    table_text title[title_line_count - 1];
    table_text credit;
    table_text rules[rules_line_count];
    // Printed by the game: in the continue button's frame, and the finale's
    // hint under its closing word.
    table_text continue_label;
    table_text escape_hint;
    // Drawn into the sprite sheet: the level-complete banner's cheer and its
    // caption, and the finale's closing word.
    table_text banner;
    table_text caption;
    table_text finale_word;
    // --help: what the game is, what the options and keys do, and the words
    // before the two files it names.
    const char *help_summary;
    const char *help_options;
    const char *help_keys;
    const char *help_files;
    const char *help_progress;
    const char *help_settings;
};

// Every language, the game's home language first: its files are the ones in
// the game's own folder.
std::span<const language_table *const> languages();
const language_table &home_language();
// The language of that code, or null.
const language_table *find_language(const std::string &code);

// Where a language keeps one of its files: the home language in the game's
// folder, the others in a folder named by their code.
std::string language_file(const language_table &l, const std::string &name);
// The files each language has of its own: the text and the sprite sheet.
constexpr const char *language_file_names[] = {text_file, sprite_sheet_file};

// The language the game speaks now; the home language until one is chosen.
extern const language_table *current_language;
