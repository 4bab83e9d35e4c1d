#include "resources/progress.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "resources/levels.h"

int current_level = 1;

static const char progress_file[] = "data.txt";
static const char progress_temp_file[] = "data.txt.tmp";

// Reads an optionally signed decimal integer after leading white space, as
// formatted input would; false when there is none or it overflows 32 bits.
static bool read_stored_value(FILE *f, long long &value)
{
    int c;
    do
        c = std::fgetc(f);
    while (c != EOF && std::isspace(c));

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(f);
    }
    if (c == EOF || !std::isdigit(c))
        return false;

    value = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(f)) {
        value = value * 10 + (c - '0');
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
    if (FILE *f = std::fopen(progress_file, "r")) {
        long long value;
        if (read_stored_value(f, value))
            level = static_cast<int>(value / progress_scale);
        std::fclose(f);
    }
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

    const int fd = open(progress_temp_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const bool written = write_all(fd, text, length) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || std::rename(progress_temp_file, progress_file) != 0) {
        unlink(progress_temp_file);
        return;
    }
    // Make the rename itself durable.
    const int dir = open(".", O_RDONLY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}
