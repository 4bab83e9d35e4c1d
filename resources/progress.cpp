// SPDX-License-Identifier: MIT
#include "resources/progress.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/regular_file.h"
#include "resources/levels.h"

int current_level = 1;


static bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c));
}

// Reads an optionally signed decimal integer after leading white space, as
// formatted input would; false when there is none or it overflows 32 bits.
// The text ends at its first NUL, as a stream's extraction would stop there.
static bool read_stored_value(const char *text, long long &value)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;

    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (!is_digit(*text))
        return false;

    value = 0;
    for (; is_digit(*text); ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    return value >= INT_MIN && value <= INT_MAX;
}

void load_progress()
{
    int level = 1;
    std::string text;
    long long value;
    if (read_regular_file(progress_file_name, progress_read_limit, text) && read_stored_value(text.c_str(), value))
        level = static_cast<int>(value / progress_scale);
    current_level = level >= 1 && level <= level_count ? level : 1;
}

// A crash mid-save keeps the old progress: the file is replaced whole.
void save_progress()
{
    char text[32];
    std::snprintf(text, sizeof text, "%d\r\n", current_level * progress_scale);
    replace_file_whole(progress_file_name, text);
}
