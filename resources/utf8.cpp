// SPDX-License-Identifier: MIT
#include "resources/utf8.h"

namespace {

bool is_continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// How many continuation bytes follow a lead byte; -1 for a byte that
// cannot begin a character.
int continuation_count(unsigned char lead)
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC2 && lead < 0xE0)
        return 1;
    if (lead >= 0xE0 && lead < 0xF0)
        return 2;
    if (lead >= 0xF0 && lead < 0xF5)
        return 3;
    return -1;
}

}  // namespace

bool decode_utf8(std::string_view text, std::u32string &out)
{
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};  // below them a form is overlong
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i++]);
        const int more = continuation_count(lead);
        if (more < 0 || text.size() - i < std::size_t(more))
            return false;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 0; k < more; ++k, ++i) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            if (!is_continuation(b))
                return false;
            c = c << 6 | (b & 0x3F);
        }
        if (c < least[more] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
            return false;
        out += c;
    }
    return true;
}

bool is_utf8(std::string_view text)
{
    std::u32string ignored;
    return decode_utf8(text, ignored);
}

std::size_t utf8_cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // A character takes four bytes at most: text that is not UTF-8 is cut
    // no further back than that.
    constexpr std::size_t longest_character = 4;
    std::size_t cut = limit;
    while (cut > 0 && limit - cut < longest_character - 1 && is_continuation(static_cast<unsigned char>(text[cut])))
        --cut;
    return cut;
}
