// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include <optional>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/wide_text.h"

// A drive and a slash, or a share (\\server\...). "C:name" and "\name" are
// relative to a drive's own working folder or to the working drive, and the
// system resolves them as it would any name the player typed.
static bool absolute(const std::string &name)
{
    const auto slash = [](char c) { return c == '\\' || c == '/'; };
    if (name.size() >= 3 && name[1] == ':' && slash(name[2]))
        return true;
    return name.size() >= 2 && slash(name[0]) && slash(name[1]);
}

std::string absolute_path(const std::string &name)
{
    if (absolute(name))
        return name;
    const std::optional<std::wstring> wide = wide_text(name);
    if (!wide || wide->empty())
        return name;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return name;
        if (length < full.size()) {
            full.resize(length);
            return utf8_text(full);
        }
        full.resize(length);
    }
}
