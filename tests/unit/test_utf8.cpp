// SPDX-License-Identifier: MIT
// Reading UTF-8 strictly, as the check of another language's text file and
// the build's check of the tables do, and cutting a long line between two
// characters.
#include <gtest/gtest.h>

#include <string>

#include "resources/utf8.h"

namespace {

// Two tables of cases hold the strict UTF-8 reader and the line cutter to their rules. The first
// test asks decode_utf8 and is_utf8 for the same verdict, and compares the code points only where
// the text is well formed. Each row's name goes into the trace, so a failure points at its case.
struct decode_case
{
    const char *name;
    std::string text;
    bool well_formed;
    std::u32string code_points;  // when well formed
};

TEST(utf8, decodes_well_formed_text_and_refuses_the_rest)
{
    const decode_case cases[] = {
        {"empty", "", true, U""},
        {"ascii", "DALEJ", true, U"DALEJ"},
        {"polish", "żółć Ł", true, U"żółć Ł"},
        {"three and four bytes", "\xe2\x82\xac\xf0\x9f\x8e\xb2", true, U"\u20ac\U0001F3B2"},
        {"last code point", "\xf4\x8f\xbf\xbf", true, U"\U0010FFFF"},
        {"stray continuation", "a\x80", false, U""},
        {"lead without its continuation", "a\xc5", false, U""},
        {"lead then ascii", "\xc5z", false, U""},
        {"overlong slash", "\xc0\xaf", false, U""},
        {"overlong three bytes", "\xe0\x80\xaf", false, U""},
        {"surrogate", "\xed\xa0\x80", false, U""},
        {"past unicode", "\xf4\x90\x80\x80", false, U""},
        {"latin-1 byte", "wyj\xb6" "cie", false, U""},
    };
    for (const decode_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string decoded;
        EXPECT_EQ(decode_utf8(c.text, decoded), c.well_formed);
        EXPECT_EQ(is_utf8(c.text), c.well_formed);
        if (c.well_formed) {
            EXPECT_EQ(decoded, c.code_points);
        }
    }
}

struct cut_case
{
    const char *name;
    std::string text;
    std::size_t limit, cut;
};

TEST(utf8, cuts_between_characters_and_no_further_back_than_one)
{
    // Limit and cut are counted in bytes. In "aąb" the letter ą takes bytes 1 and 2, so a limit of
    // 2 falls inside it and the cut goes back to 1, while 3 is already a boundary. Ten
    // continuation bytes hold no boundary at all, and there the search gives up three bytes back,
    // at 3.
    const cut_case cases[] = {
        {"shorter than the limit", "ąę", 10, 4},
        {"at a boundary", "abcd", 2, 2},
        {"inside a two-byte letter", "aąb", 2, 1},
        {"after a two-byte letter", "aąb", 3, 3},
        {"inside a four-byte character", "a\xf0\x9f\x8e\xb2", 3, 1},
        {"continuation bytes only", std::string(10, '\x80'), 6, 3},
    };
    for (const cut_case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_cut(c.text, c.limit), c.cut);
    }
}

}  // namespace
