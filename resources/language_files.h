// SPDX-License-Identifier: MIT
// Speaking a language: which languages' files the start-up check found fit
// to use, and switching the text slots and the sprite sheet to another.
#pragma once

#include <string>

#include "resources/languages.h"

// A language whose file is missing or damaged: the game will not speak it.
void refuse_language(const language_table &l, const std::string &file);
bool language_usable(const language_table &l);
// One line on stderr: the refused language cannot be spoken, and why.
void report_refused_language(const language_table &l);

// The language after the current one, in the build's order, round to the
// first; usable or not.
const language_table &next_language();

// Speaks `l` from now on: its text file in the slots, its sprite sheet in
// place of the one loaded. Only for a language the start-up check passed.
void switch_language(const language_table &l);
