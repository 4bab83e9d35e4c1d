// SPDX-License-Identifier: MIT
// Names of files between the game's UTF-8 and the wide characters of a
// system that takes its names so (Windows: its byte calls read names in the
// ANSI code page, which cannot spell every player's folder).
#pragma once

#include <optional>
#include <string>

// Null when the text is not UTF-8 or holds a NUL.
std::optional<std::wstring> wide_text(const std::string &utf8);
// The wide text as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_text(const std::wstring &wide);
