// SPDX-License-Identifier: MIT
// The desktop's language, as the system's display languages or the usual
// locale variables name it, among the languages the game has.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resources/languages.h"

// The variables as the environment holds them; nullopt when one is unset.
struct locale_variables
{
    std::optional<std::string> language;     // LANGUAGE: a list, a:b:c
    std::optional<std::string> lc_all;       // LC_ALL
    std::optional<std::string> lc_messages;  // LC_MESSAGES
    std::optional<std::string> lang;         // LANG
    std::vector<std::string> display = {};   // the system's display languages, "pl-PL"
};

// The variables of this process's environment, and the system's display
// languages where it keeps them.
locale_variables desktop_locale_variables();

// The desktop's language. Where the system keeps display languages, the
// first of them that the game has, whatever the variables say. Elsewhere
// the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, that the
// game has; under the C or POSIX locale, or none, LANGUAGE is not read and
// the answer is English. English too when nothing names a language the game
// has. Never null.
const language_table *desktop_language(const locale_variables &v);
