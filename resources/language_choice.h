// SPDX-License-Identifier: MIT
// The desktop's language, as the usual locale variables name it, among the
// languages the game has.
#pragma once

#include <optional>
#include <string>

#include "resources/languages.h"

// The variables as the environment holds them; nullopt when one is unset.
struct locale_variables
{
    std::optional<std::string> language;     // LANGUAGE: a list, a:b:c
    std::optional<std::string> lc_all;       // LC_ALL
    std::optional<std::string> lc_messages;  // LC_MESSAGES
    std::optional<std::string> lang;         // LANG
};

// The variables of this process's environment.
locale_variables desktop_locale_variables();

// The desktop's language: the first entry of LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, that the game has. Under the C or POSIX locale, or
// none, LANGUAGE is not read and the answer is English, as it is when
// nothing names a language the game has. Never null.
const language_table *desktop_language(const locale_variables &v);
