// SPDX-License-Identifier: MIT
// The game's texts are UTF-8: reading it strictly, and cutting it without
// splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code points of a UTF-8 text; false when it is not well-formed UTF-8
// (a stray or missing continuation byte, an overlong form, a surrogate or a
// code point past Unicode's end).
bool decode_utf8(std::string_view text, std::u32string &out);
bool is_utf8(std::string_view text);

// The longest start of `text` of at most `limit` bytes that ends between
// characters; in text that is not UTF-8, no more than three bytes shorter.
std::size_t utf8_cut(std::string_view text, std::size_t limit);
