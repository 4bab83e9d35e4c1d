// SPDX-License-Identifier: MIT
#include "resources/language_choice.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/display_languages.h"

// The answer when the desktop names no language the game has.
static const char fallback_code[] = "en";

static std::optional<std::string> variable(const char *name)
{
    const char *value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return value;
}

locale_variables desktop_locale_variables()
{
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"), display_languages()};
}

static bool has_text(const std::optional<std::string> &value)
{
    return value && !value->empty();
}

// "pl_PL.UTF-8@euro" or "pl-PL" -> "pl": the territory, codeset and
// modifier dropped.
static std::string language_part(const std::string &name)
{
    return name.substr(0, name.find_first_of("_-.@"));
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty is
// the locale messages are shown in.
static std::optional<std::string> messages_locale(const locale_variables &v)
{
    for (const std::optional<std::string> *value : {&v.lc_all, &v.lc_messages, &v.lang})
        if (has_text(*value))
            return **value;
    return std::nullopt;
}

// The language a locale or an entry of LANGUAGE names, when the game has
// it; null for an empty one, which names none.
static const language_table *named_language(const std::string &name)
{
    return find_language(language_part(name));
}

static bool is_untranslated(const std::string &locale)
{
    const std::string part = language_part(locale);
    return part == "C" || part == "POSIX";
}

// The first language of a LANGUAGE list that the game has, or null. Empty
// entries, as in "::pl", are skipped.
static const language_table *first_known(const std::string &list)
{
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (const language_table *l = named_language(list.substr(start, end - start)))
            return l;
        start = end + 1;
    }
    return nullptr;
}

const language_table *desktop_language(const locale_variables &v)
{
    const language_table *fallback = find_language(fallback_code);
    if (!v.display.empty()) {
        for (const std::string &tag : v.display)
            if (const language_table *l = named_language(tag))
                return l;
        return fallback;
    }
    const std::optional<std::string> messages = messages_locale(v);
    if (!messages || is_untranslated(*messages))
        return fallback;
    if (v.language)
        if (const language_table *l = first_known(*v.language))
            return l;
    for (const std::optional<std::string> *value : {&v.lc_all, &v.lc_messages, &v.lang})
        if (*value)
            if (const language_table *l = named_language(**value))
                return l;
    return fallback;
}
