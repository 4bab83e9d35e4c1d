// SPDX-License-Identifier: MIT
#include "platform/display_languages.h"

#include <windows.h>

#include "platform/wide_text.h"

std::vector<std::string> display_languages()
{
    // The list comes as wide tags, each ended by a NUL, the whole by two.
    ULONG count = 0, length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0)
        return {};
    std::wstring tags(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, tags.data(), &length))
        return {};
    std::vector<std::string> languages;
    for (std::size_t at = 0; at < tags.size() && tags[at] != L'\0';) {
        const std::size_t end = tags.find(L'\0', at);
        languages.push_back(utf8_text(tags.substr(at, end - at)));
        at = end + 1;
    }
    return languages;
}
