// SPDX-License-Identifier: MIT
#include "resources/languages.h"

// Looks up language tables and the paths of their files; the home language is whichever table
// stands first in languages(), so that list must not be empty.
const language_table &home_language()
{
    return *languages().front();
}

// The match is exact and case-sensitive: "pl" is found, "PL" gives null.
const language_table *find_language(const std::string &code)
{
    for (const language_table *l : languages())
        if (code == l->code)
            return l;
    return nullptr;
}

// For the table coded "en", "tekst.txt" becomes "en/tekst.txt"; for the home language it stays
// "tekst.txt".
std::string language_file(const language_table &l, const std::string &name)
{
    if (&l == &home_language())
        return name;
    return std::string(l.code) + "/" + name;
}

const language_table *current_language = &home_language();
