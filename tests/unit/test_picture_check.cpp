// SPDX-License-Identifier: MIT
// picture_file_is_whole: the check that stands between a picture file and
// the graphics library's BMP loader, which trusts whatever the file says.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture_check.h"
#include "support/child_run.h"

namespace {

// Builds small BMP files byte by byte, writes each to a scratch folder and asks
// picture_file_is_whole whether it may be loaded and how large it is. The table of cases sets
// well-formed pictures beside ones with a single flaw, mostly in run-length data that would leave
// the picture or stop early. A second test puts things that are not regular files at the same name
// and runs the check in a child process with a time limit.
constexpr int palette_bytes = 256 * 4;

// Low byte first, as BMP stores its numbers: 2835 is 0x0B13 and goes out as 13 0B. Bits above the
// sixteenth are dropped.
void put16(std::string &s, unsigned v)
{
    s += char(v & 255);
    s += char(v >> 8 & 255);
}

void put32(std::string &s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A Windows BMP: headers, a palette of `palette` bytes, then `pixels`.
std::string bmp(int width, int height, int bits, int compression, const std::string &pixels,
                int palette = palette_bytes)
{
    std::string s = "BM";
    // The 54 bytes are the 14-byte file header and the 40-byte picture header. The same sum
    // without the pixels is the offset at which the pixels start.
    put32(s, 54 + palette + pixels.size());
    put32(s, 0);
    put32(s, 54 + palette);
    put32(s, 40);
    put32(s, std::uint32_t(width));
    // A negative height wraps to its two's complement form, which is how BMP marks a picture
    // stored top-down; -4 is written as 0xFFFFFFFC.
    put32(s, std::uint32_t(height));
    put16(s, 1);
    put16(s, bits);
    put32(s, compression);
    put32(s, pixels.size());
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    return s + std::string(size_t(palette), '\0') + pixels;
}

// Built byte by byte so that zeros survive; a plain string literal turned into a string would end
// at the first one.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

constexpr int rle8 = 1, rle4 = 2;
constexpr int w = 8, h = 4;
// In BMP run-length data a zero count opens an escape: 0 0 ends the line, 0 1 ends the picture, 0
// 2 is followed by a jump right and down, and 0 with 3 or more starts that many literal pixels,
// padded to an even number of bytes.
const std::string end_of_line = bytes({0, 0}), end_of_picture = bytes({0, 1});
// Each line one run of 8 pixels.
std::string full_lines(int lines)
{
    std::string s;
    for (int i = 0; i < lines; ++i)
        s += bytes({w, 7}) + end_of_line;
    return s;
}

// The size is compared only when whole is true, so the refused rows leave it empty.
struct picture_case
{
    const char *name;
    std::string file;
    bool whole;
    picture_size size;
};

// Positions matter in these rows. In the mixed one a run of 3 reaches column 3, the jump adds 2
// columns and 1 line, and 3 literal pixels end exactly at column 8, the width. Runs of 5 and 4
// reach 9 and must be refused. The five 4-bit literals take three bytes and one of padding, and a
// run of 3 then fills the line.
const std::vector<picture_case> cases{
    {"24-bit, uncompressed", bmp(w, h, 24, 0, std::string(w * 3 * h, 'x'), 0), true, {w, h}},
    {"24-bit, cut short", bmp(w, h, 24, 0, std::string(w * 3 * h - 1, 'x'), 0), false, {}},
    {"a palette longer than 256 entries", bmp(w, h, 8, 0, std::string(w * h, 'x'), palette_bytes + 4), false, {}},
    {"8-bit runs that fill every line", bmp(w, h, 8, rle8, full_lines(h)), true, {w, h}},
    {"runs, a jump and a literal stretch, then the end mark",
     bmp(w, h, 8, rle8, bytes({3, 1, 0, 2, 2, 1, 0, 3, 1, 2, 3, 0}) + end_of_line + end_of_picture), true, {w, h}},
    {"the end mark at once, claiming 16384 x 16384", bmp(16384, 16384, 8, rle8, end_of_picture), true, {16384, 16384}},
    {"a run past the line's end", bmp(w, h, 8, rle8, bytes({w + 1, 7}) + end_of_picture), false, {}},
    {"two runs past the line's end", bmp(w, h, 8, rle8, bytes({5, 7, 4, 7}) + end_of_picture), false, {}},
    {"a literal stretch past the line's end",
     bmp(w, h, 8, rle8, bytes({6, 7, 0, 3, 1, 2, 3, 0}) + end_of_picture), false, {}},
    {"a jump below the last line", bmp(w, h, 8, rle8, bytes({0, 2, 0, h}) + end_of_picture), false, {}},
    {"a jump past the line's end", bmp(w, h, 8, rle8, bytes({0, 2, w + 1, 0}) + end_of_picture), false, {}},
    {"more line ends than lines", bmp(w, h, 8, rle8, full_lines(h) + bytes({1, 7})), true, {w, h}},
    {"data that ends before its end mark", bmp(w, h, 8, rle8, full_lines(h - 1) + bytes({w, 7})), false, {}},
    {"a literal stretch cut short", bmp(w, h, 8, rle8, bytes({0, 5, 1, 2, 3})), false, {}},
    {"4-bit runs and a literal stretch of five",
     bmp(w, h, 4, rle4, bytes({0, 5, 0x12, 0x34, 0x50, 0, 3, 0x66}) + end_of_picture), true, {w, h}},
    {"4-bit literal stretch cut short", bmp(w, h, 4, rle4, bytes({0, 5, 0x12, 0x34, 0x50})), false, {}},
    {"8-bit runs in a 24-bit picture", bmp(w, h, 24, rle8, full_lines(h), 0), false, {}},
    {"runs top-down", bmp(w, -h, 8, rle8, full_lines(h)), false, {}},
    {"an unknown compression", bmp(w, h, 8, 4, std::string(w * h, 'x')), false, {}},
    {"not a picture", "not a picture at all, but long enough to hold a header\n", false, {}},
};

class PictureCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(saved_dir, sizeof saved_dir), nullptr);
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/kesmora-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // Step out of the scratch folder before deleting it, or later tests would start in a
        // directory that is gone.
        EXPECT_EQ(chdir(saved_dir), 0);
        std::filesystem::remove_all(dir);
    }
    char saved_dir[4096];
    std::string dir;
};

TEST_F(PictureCheck, RefusesWhatTheLoaderWouldMisread)
{
    for (const picture_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the check opens it.
        std::ofstream("picture.bmp", std::ios::binary | std::ios::trunc) << c.file;
        picture_size size;
        EXPECT_EQ(picture_file_is_whole("picture.bmp", size), c.whole);
        if (c.whole) {
            EXPECT_EQ(size.width, c.size.width);
            EXPECT_EQ(size.height, c.size.height);
        }
    }
}

// Whatever stands at the name that is not a file is refused, and at once.
TEST_F(PictureCheck, RefusesWhatIsNotAFile)
{
    struct row { const char *name; std::function<void()> make; };
    const row rows[] = {
        {"a FIFO", [] { ASSERT_EQ(mkfifo("picture.bmp", 0644), 0); }},
        {"a folder", [] { ASSERT_EQ(mkdir("picture.bmp", 0755), 0); }},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "picture.bmp"), 0); }},
    };
    constexpr unsigned limit_s = 5;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // Removes what the previous row made. For a link this deletes the link itself, not
        // /dev/zero behind it.
        std::filesystem::remove_all("picture.bmp");
        r.make();
        // A FIFO nobody writes to can block whoever opens it, and /dev/zero never ends, so the
        // check runs where the time limit can stop it. The child answers 0 for refused.
        const int result = run_in_child([] {
            picture_size size;
            return picture_file_is_whole("picture.bmp", size) ? 1 : 0;
        }, limit_s);
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
