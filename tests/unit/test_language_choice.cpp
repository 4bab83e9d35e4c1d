// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "resources/language_choice.h"

namespace {

using maybe = std::optional<std::string>;
constexpr std::nullopt_t unset = std::nullopt;

std::string shown(const maybe &value)
{
    return value ? '"' + *value + '"' : "unset";
}

TEST(DesktopLanguage, TheLocaleVariablesChooseAmongTheGamesLanguages)
{
    const struct
    {
        locale_variables v;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char *expected;
    } cases[] = {
        // One variable at a time.
        {{unset, unset, unset, unset}, "en"},
        {{unset, unset, unset, "pl_PL.UTF-8"}, "pl"},
        {{unset, unset, "pl_PL.UTF-8", unset}, "pl"},
        {{unset, "pl_PL.UTF-8", unset, unset}, "pl"},
        {{unset, unset, unset, "en_GB.UTF-8"}, "en"},
        // LANGUAGE alone sets no messages locale, so it is not read.
        {{"pl", unset, unset, unset}, "en"},
        {{"pl", "", "", ""}, "en"},
        // LANGUAGE is read first once a messages locale is set.
        {{"pl", unset, unset, "en_US.UTF-8"}, "pl"},
        {{"en", "pl_PL.UTF-8", unset, unset}, "en"},
        {{"de:pl:en", unset, unset, "en_US.UTF-8"}, "pl"},
        {{"de:en:pl", unset, unset, "pl_PL.UTF-8"}, "en"},
        {{"::pl", unset, unset, "en_US"}, "pl"},
        {{"pl_PL.UTF-8:en", unset, unset, "en_US"}, "pl"},
        {{"fr_FR@euro:pl@euro", unset, unset, "en_US"}, "pl"},
        // Nothing in LANGUAGE the game has: the locales are read next.
        {{"de", unset, unset, "pl_PL.UTF-8"}, "pl"},
        {{"de:fr", unset, unset, "en_US"}, "en"},
        {{":", unset, unset, "pl_PL"}, "pl"},
        {{"", unset, unset, "pl_PL"}, "pl"},
        // C and POSIX, with or without a codeset or modifier, mean English
        // whatever LANGUAGE says.
        {{"pl", "C", unset, unset}, "en"},
        {{"pl", unset, "POSIX", unset}, "en"},
        {{"pl", unset, unset, "C.UTF-8"}, "en"},
        {{"pl:en", unset, unset, "C.utf8"}, "en"},
        {{"pl", "POSIX.UTF-8@euro", unset, "pl_PL.UTF-8"}, "en"},
        {{"pl", unset, "C", "pl_PL.UTF-8"}, "en"},
        // Only the first set, non-empty one of LC_ALL, LC_MESSAGES, LANG is
        // the messages locale: an empty one lets the next decide.
        {{"pl", "", unset, "C"}, "en"},
        {{"pl", "", "", "C"}, "en"},
        {{unset, "", "", "pl_PL.UTF-8"}, "pl"},
        {{unset, "", unset, unset}, "en"},
        // LC_ALL over LC_MESSAGES over LANG.
        {{unset, "en_US.UTF-8", "pl_PL.UTF-8", "pl_PL.UTF-8"}, "en"},
        {{unset, "pl_PL.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, "pl"},
        {{unset, unset, "en_US.UTF-8", "pl_PL.UTF-8"}, "en"},
        {{unset, unset, "pl_PL.UTF-8", "en_US.UTF-8"}, "pl"},
        // A language the game lacks is passed over for the next variable.
        {{unset, "de_DE.UTF-8", unset, "pl_PL.UTF-8"}, "pl"},
        {{unset, "de_DE.UTF-8", "pl_PL", unset}, "pl"},
        {{unset, unset, unset, "de_DE.UTF-8"}, "en"},
        {{"fr:de", "de_AT", "fr_FR", "es_ES"}, "en"},
        // Territory, codeset and modifier do not matter; the language part
        // alone may name it.
        {{unset, unset, unset, "pl"}, "pl"},
        {{unset, unset, unset, "pl@euro"}, "pl"},
        {{unset, unset, unset, "pl.ISO-8859-2"}, "pl"},
        {{unset, unset, unset, "en_GB"}, "en"},
        {{unset, unset, unset, "en_IE.UTF-8@euro"}, "en"},
        // A name that only starts like one of the game's is not it.
        {{"plx:english", unset, unset, "pls_PL"}, "en"},
        {{unset, unset, unset, "polish"}, "en"},
    };
    for (const auto &c : cases) {
        const language_table *chosen = desktop_language(c.v);
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen->code, c.expected)
            << "LANGUAGE=" << shown(c.v.language) << " LC_ALL=" << shown(c.v.lc_all)
            << " LC_MESSAGES=" << shown(c.v.lc_messages) << " LANG=" << shown(c.v.lang);
    }
}

// Where the system keeps display languages, they decide over the variables;
// a tag's territory does not matter, and none the game has gives English.
TEST(DesktopLanguage, TheSystemsDisplayLanguagesChooseOverTheVariables)
{
    const struct
    {
        std::vector<std::string> display;
        maybe language, lang;
        const char *expected;
    } cases[] = {
        {{"pl-PL"}, unset, unset, "pl"},
        {{"en-US"}, "pl", "pl_PL.UTF-8", "en"},
        {{"pl-PL", "en-US"}, "en", "C", "pl"},
        {{"de-DE", "pl-PL"}, unset, "en_US.UTF-8", "pl"},
        {{"pl"}, unset, unset, "pl"},
        {{"de-DE", "fr-FR"}, unset, "pl_PL.UTF-8", "en"},
        {{"plx-PL"}, unset, unset, "en"},
        {{}, "pl", "en_US.UTF-8", "pl"},
    };
    for (const auto &c : cases) {
        locale_variables v{c.language, unset, unset, c.lang, c.display};
        std::string tags;
        for (const std::string &tag : c.display)
            tags += tag + " ";
        EXPECT_STREQ(desktop_language(v)->code, c.expected)
            << "display " << tags << "LANGUAGE=" << shown(c.language) << " LANG=" << shown(c.lang);
    }
}

// The environment's variables, unset ones told from empty ones.
TEST(DesktopLanguage, TheVariablesAreReadFromTheEnvironment)
{
    const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    maybe saved[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (const char *value = std::getenv(names[i]))
            saved[i] = value;

    setenv("LANGUAGE", "de:pl", 1);
    setenv("LC_ALL", "", 1);
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_GB.UTF-8", 1);
    const locale_variables read = desktop_locale_variables();

    for (std::size_t i = 0; i < std::size(names); ++i)
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);

    EXPECT_EQ(read.language, maybe("de:pl"));
    EXPECT_EQ(read.lc_all, maybe(""));
    EXPECT_EQ(read.lc_messages, unset);
    EXPECT_EQ(read.lang, maybe("en_GB.UTF-8"));
    EXPECT_STREQ(desktop_language(read)->code, "pl");
}

}  // namespace
