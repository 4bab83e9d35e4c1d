// SPDX-License-Identifier: MIT
#include "resources/progress.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "platform/regular_file.h"
#include "resources/levels.h"

int current_level = 1;

static const char progress_file[] = "data.txt";
// Each save writes a file of its own, created afresh: nothing planted at a
// known name can make the game write through it.
static const char progress_temp_pattern[] = "data.txt.XXXXXX";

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
    if (read_regular_file(progress_file, progress_read_limit, text) && read_stored_value(text.c_str(), value))
        level = static_cast<int>(value / progress_scale);
    current_level = level >= 1 && level <= level_count ? level : 1;
}

static bool write_all(int fd, const char *text, int length)
{
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n <= 0)
            return false;
        text += n;
        length -= static_cast<int>(n);
    }
    return true;
}

// The new content goes to a temporary file that replaces the old one only
// once it is safely on disk, so a crash mid-save keeps the old progress.
void save_progress()
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d\r\n", current_level * progress_scale);

    char temp_name[sizeof progress_temp_pattern];
    std::memcpy(temp_name, progress_temp_pattern, sizeof temp_name);
    const int fd = mkostemp(temp_name, O_CLOEXEC);
    if (fd < 0)
        return;
    const bool written = write_all(fd, text, length) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || std::rename(temp_name, progress_file) != 0) {
        unlink(temp_name);
        return;
    }
    // Make the rename itself durable.
    const int dir = open(".", O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}
