// SPDX-License-Identifier: MIT
// font_image_is_valid: the check that stands between a font file and the
// graphics library's grabber, which crashes on images it cannot read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/font_check.h"
#include "support/child_run.h"
#include "support/headless.h"

namespace {

// A small bitmap-font image and the PCX fields that describe it; tests
// spoil one thing at a time.
struct font_file
{
    // The defaults describe an image the check accepts; encode writes them to header bytes 0 to 3
    // and, for planes, byte 65.
    unsigned char id = 10, version = 5, encoding = 1, bits = 8, planes = 1;
    int width = 0, height = 0;
    // These go into the header alone and never move a pixel, so raising one past the right or
    // bottom edge makes the stated size negative.
    int x0 = 0, y0 = 0;
    int x1_delta = 0, y1_delta = 0;  // added to the right and bottom edges
    int bytes_per_line = -1;         // -1: the width rounded up to even
    // Palette indexes row by row, width * height of them: 0 is ground, 1 is ink and 255 is the
    // separator around the boxes.
    std::vector<unsigned char> pixels;
    rgb separator{255, 255, 0};
    bool palette = true;
    std::function<void(std::string &)> edit = nullptr;  // on the finished bytes
};

// With one separator column on each side of a box and one row above and below, these give an image
// of 1 + 3 * 5 = 16 by 6 + 2 = 8 pixels.
constexpr int glyph_w = 4, glyph_h = 6, glyph_count = 3;

// Three boxes in a row, each holding a little mark in index 1.
font_file tiny_font()
{
    font_file f;
    f.width = 1 + glyph_count * (glyph_w + 1);
    f.height = glyph_h + 2;
    // Everything starts as separator and the loops then carve out the boxes, so the lines between
    // them need no drawing. Boxes begin at columns 1, 6 and 11, leaving 0, 5, 10 and 15 as
    // separators.
    f.pixels.assign(size_t(f.width * f.height), 255);
    for (int g = 0; g < glyph_count; ++g)
        for (int y = 0; y < glyph_h; ++y)
            for (int x = 0; x < glyph_w; ++x)
                f.pixels[size_t((1 + y) * f.width + 1 + g * (glyph_w + 1) + x)] = (x + y + g) % 3 == 0 ? 1 : 0;
    return f;
}

// Laid out as the game's fonts are: a box for each code point from U+0020
// to U+017F in rows of 16, the boxes as wide as their glyphs, so the rows
// end ragged and separator fills what is left of a row.
constexpr int grid_glyphs = 0x17F - 0x20 + 1, grid_per_row = 16, grid_glyph_h = 24;

struct box_place
{
    int x, y, w;  // the box's top-left inside pixel and its width
};

std::vector<box_place> grid_places()
{
    std::vector<box_place> places;
    int x = 1, y = 1;
    for (int g = 0; g < grid_glyphs; ++g) {
        if (g > 0 && g % grid_per_row == 0) {
            x = 1;
            y += grid_glyph_h + 1;
        }
        const int w = 3 + g % 11;
        places.push_back({x, y, w});
        x += w + 1;
    }
    return places;
}

font_file grid_font()
{
    const std::vector<box_place> places = grid_places();
    font_file f;
    for (const box_place &p : places)
        f.width = std::max(f.width, p.x + p.w + 1);
    f.height = places.back().y + grid_glyph_h + 1;
    f.pixels.assign(size_t(f.width * f.height), 255);
    for (size_t g = 0; g < places.size(); ++g)
        for (int y = 0; y < grid_glyph_h; ++y)
            for (int x = 0; x < places[g].w; ++x)
                f.pixels[size_t((places[g].y + y) * f.width + places[g].x + x)] = (x + y + int(g)) % 3 == 0 ? 1 : 0;
    return f;
}

// Stores the low 16 bits of v, low byte first, as PCX headers hold their numbers. The string must
// already reach at + 1, since nothing is appended.
void put_word(std::string &s, size_t at, int v)
{
    s[at] = char(v & 255);
    s[at + 1] = char((v >> 8) & 255);
}

// Writes one line in PCX run-length form: a count byte with its two top bits set, then the value.
// A single byte goes out bare unless it would itself look like a count, so a lone 255 becomes 0xC1
// 0xFF. With n of 0 nothing is written and line is not read.
void encode_line(std::string &out, const unsigned char *line, int n)
{
    for (int x = 0; x < n;) {
        int run = 1;
        // A run stops at 63 because only the low six bits of the count byte hold the length.
        while (x + run < n && run < 63 && line[x + run] == line[x])
            ++run;
        if (run > 1 || (line[x] & 0xC0) == 0xC0)
            out += char(0xC0 | run);
        out += char(line[x]);
        x += run;
    }
}

// Builds the file in order: 128-byte header, run-length lines, then the palette behind its marker
// byte. Header fields are taken as given, even when they contradict the pixels, which is how a
// case can lie about size or format while the rest stays well formed.
std::string encode(const font_file &f)
{
    // Only a negative value asks for the default, so a case can really state zero bytes per line.
    // Rounding up to even turns 15 into 16 and leaves 16 alone.
    const int line = f.bytes_per_line >= 0 ? f.bytes_per_line : (f.width + 1) & ~1;
    std::string out(128, '\0');
    out[0] = char(f.id);
    out[1] = char(f.version);
    out[2] = char(f.encoding);
    out[3] = char(f.bits);
    put_word(out, 4, f.x0);
    put_word(out, 6, f.y0);
    // PCX stores the last column and row, not the size, so the 16 by 8 image gives 15 and 7 here.
    put_word(out, 8, f.width - 1 + f.x1_delta);
    put_word(out, 10, f.height - 1 + f.y1_delta);
    out[65] = char(f.planes);
    put_word(out, 66, line);
    // Bytes beyond the image width stay zero as padding, since the loop below writes at most
    // f.width of them. A line shorter than the width drops the rightmost pixels instead.
    std::vector<unsigned char> row(size_t(std::max(line, 0)), 0);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < std::min(line, f.width); ++x)
            row[size_t(x)] = f.pixels[size_t(y * f.width + x)];
        // Encoding line by line keeps a run from crossing into the next line.
        encode_line(out, row.data(), line);
    }
    if (f.palette) {
        out += char(12);
        std::string pal(768, '\0');
        pal[3] = pal[4] = pal[5] = char(255);  // index 1: white ink
        // Entry 255 starts at byte 255 * 3 = 765, the last three bytes of the palette.
        pal[765] = char(f.separator.r);
        pal[766] = char(f.separator.g);
        pal[767] = char(f.separator.b);
        out += pal;
    }
    // Runs last, so an edit sees final offsets: byte 128 is the first count byte, and the end of
    // the string is the end of the palette.
    if (f.edit)
        f.edit(out);
    return out;
}

// A folder named after the process id, so test processes running side by side do not overwrite
// each other's files. Two objects alive in one process would share it, and the first one destroyed
// would remove it for both.
class temp_files
{
public:
    temp_files()
        : dir(std::filesystem::temp_directory_path() / ("kesmora_font_check_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~temp_files() { std::filesystem::remove_all(dir); }

    std::string write(const std::string &name, const std::string &bytes) const
    {
        std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. An earlier file of the same name is
        // replaced.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

private:
    std::filesystem::path dir;
};

struct bad_case
{
    const char *name;
    std::function<void(font_file &)> spoil;
};

// There is no bounds check; x and y must lie inside the image.
void set_pixel(font_file &f, int x, int y, unsigned char v)
{
    f.pixels[size_t(y * f.width + x)] = v;
}

// Each entry breaks one property of the tiny font. For the byte edits: line one is sixteen 255s,
// stored as 0xD0 0xFF, so a count of 40 at byte 128 overruns it. Line two takes 20 bytes, so
// cutting at 150 leaves exactly two of the eight lines.
const bad_case bad_cases[] = {
    {"empty file", [](font_file &f) { f.edit = [](std::string &s) { s.clear(); }; }},
    {"header cut short", [](font_file &f) { f.edit = [](std::string &s) { s.resize(60); }; }},
    {"not a PCX (id byte)", [](font_file &f) { f.id = 0x42; }},
    {"uncompressed encoding", [](font_file &f) { f.encoding = 0; }},
    {"4 bits per pixel", [](font_file &f) { f.bits = 4; }},
    {"three planes (24-bit)", [](font_file &f) { f.planes = 3; }},
    {"right edge left of the left edge", [](font_file &f) { f.x0 = 500; }},
    {"bottom above the top", [](font_file &f) { f.y0 = 300; }},
    {"huge dimensions", [](font_file &f) { f.x1_delta = 65535 - f.width; f.y1_delta = 65535 - f.height; }},
    {"line shorter than the width", [](font_file &f) { f.bytes_per_line = f.width - 2; }},
    {"zero bytes per line", [](font_file &f) { f.bytes_per_line = 0; }},
    {"run past the end of a line",
     [](font_file &f) { f.edit = [](std::string &s) { s[128] = char(0xC0 | 40); }; }},
    {"run of length zero", [](font_file &f) { f.edit = [](std::string &s) { s[128] = char(0xC0); }; }},
    {"image data cut short", [](font_file &f) { f.edit = [](std::string &s) { s.resize(150); }; }},
    {"no 256-colour palette", [](font_file &f) { f.palette = false; }},
    {"palette cut short", [](font_file &f) { f.edit = [](std::string &s) { s.resize(s.size() - 10); }; }},
    {"separator magenta", [](font_file &f) { f.separator = {255, 0, 255}; }},
    {"separator black", [](font_file &f) { f.separator = {0, 0, 0}; }},
    {"separator nearly yellow", [](font_file &f) { f.separator = {255, 254, 0}; }},
    {"no boxes: all ground", [](font_file &f) { std::fill(f.pixels.begin(), f.pixels.end(), 0); }},
    {"no boxes: all separator", [](font_file &f) { std::fill(f.pixels.begin(), f.pixels.end(), 255); }},
    {"box open at the bottom",
     [](font_file &f) {
         // Clears columns 1 to 14 of the bottom row, so all three boxes lose their lower edge
         // while the corners stay separator.
         for (int x = 1; x < f.width - 1; ++x)
             set_pixel(f, x, f.height - 1, 0);
     }},
    {"box open at the right",
     [](font_file &f) {
         for (int y = 1; y < f.height; ++y)
             set_pixel(f, f.width - 1, y, 0);
     }},
    {"separator inside a box", [](font_file &f) { set_pixel(f, 3, 3, 255); }},
};

}  // namespace

TEST(font_check, accepts_a_well_formed_font_image)
{
    temp_files tmp;
    EXPECT_TRUE(font_image_is_valid(tmp.write("good.pcx", encode(tiny_font())).c_str()));
}

TEST(font_check, accepts_the_generated_fonts)
{
    for (const char *f : {"grafika/F12.pcx", "grafika/F16.pcx", "grafika/F18.pcx"})
        EXPECT_TRUE(font_image_is_valid(data_file(f).c_str())) << f;
}

// The game's fonts are images of hundreds of boxes in ragged rows: the check
// takes such an image whole, as the library does, and still finds a fault in
// any one of its boxes.
TEST(font_check, checks_every_box_of_a_many_row_image)
{
    use_headless_stage();
    temp_files tmp;
    const std::string good = tmp.write("grid.pcx", encode(grid_font()));
    ASSERT_TRUE(font_image_is_valid(good.c_str()));
    FONT *loaded = load_font(good.c_str(), nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(get_font_range_end(loaded, -1) - get_font_range_begin(loaded, -1) + 1, grid_glyphs);
    destroy_font(loaded);

    const std::vector<box_place> places = grid_places();
    const box_place middle = places[places.size() / 2], last = places.back();
    const bad_case cases[] = {
        {"separator inside a box of a middle row",
         [&](font_file &f) { set_pixel(f, middle.x + middle.w / 2, middle.y + grid_glyph_h / 2, 255); }},
        {"separator inside the last box", [&](font_file &f) { set_pixel(f, last.x, last.y + grid_glyph_h - 1, 255); }},
        {"last box open at the bottom",
         [&](font_file &f) {
             for (int x = last.x; x < last.x + last.w; ++x)
                 set_pixel(f, x, f.height - 1, 0);
         }},
    };
    for (const bad_case &c : cases) {
        font_file f = grid_font();
        c.spoil(f);
        EXPECT_FALSE(font_image_is_valid(tmp.write("bad_grid.pcx", encode(f)).c_str())) << c.name;
    }
}

TEST(font_check, refuses_missing_files)
{
    EXPECT_FALSE(font_image_is_valid("/nonexistent/F16.pcx"));
    EXPECT_FALSE(font_image_is_valid(nullptr));
}

// Whatever stands at the name that is not a file is refused, and at once.
TEST(font_check, refuses_what_is_not_a_file)
{
    // The first write creates the folder and a plain file at the path; the loop removes whatever
    // stands there before making the next thing. For the link, remove_all deletes the link and not
    // its target.
    temp_files tmp;
    const std::string path = tmp.write("odd.pcx", "");
    struct row { const char *name; std::function<int()> make; };
    const row rows[] = {
        {"a FIFO", [&] { return mkfifo(path.c_str(), 0644); }},
        {"a folder", [&] { return mkdir(path.c_str(), 0755); }},
        {"a link to /dev/zero", [&] { return symlink("/dev/zero", path.c_str()); }},
    };
    // Opening a FIFO that has no writer can block and /dev/zero never ends, so each check runs in
    // a child under this limit.
    constexpr unsigned limit_s = 5;
    for (const row &r : rows) {
        std::filesystem::remove_all(path);
        // If creation failed, the path would be missing and refused for the wrong reason, so the
        // test stops here.
        ASSERT_EQ(r.make(), 0) << r.name;
        EXPECT_EQ(run_in_child([&] { return font_image_is_valid(path.c_str()) ? 1 : 0; }, limit_s), 0) << r.name;
    }
}

TEST(font_check, refuses_each_spoiled_image)
{
    temp_files tmp;
    for (const bad_case &c : bad_cases) {
        // A fresh font for each case keeps one case's damage out of the next.
        font_file f = tiny_font();
        c.spoil(f);
        EXPECT_FALSE(font_image_is_valid(tmp.write("bad.pcx", encode(f)).c_str())) << c.name;
    }
}

TEST(font_check, refuses_garbage)
{
    temp_files tmp;
    std::string garbage;
    std::uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        // The fixed seed and wrapping 32-bit arithmetic give the same bytes on every run. The top
        // byte is used because the low bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        garbage += char(state >> 24);
    }
    EXPECT_FALSE(font_image_is_valid(tmp.write("garbage.pcx", garbage).c_str()));
    garbage[0] = 10;  // a PCX id in front does not make it a font
    EXPECT_FALSE(font_image_is_valid(tmp.write("garbage.pcx", garbage).c_str()));
}

// Whatever the check lets through, the graphics library must grab without
// harm: damage a good image at random and hand every accepted one to
// load_font.
TEST(font_check, whatever_it_accepts_the_library_loads)
{
    use_headless_stage();
    temp_files tmp;
    const std::string good = encode(tiny_font());
    std::uint32_t state = 2024;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int accepted = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        // One to three bytes are overwritten. Hits may fall on the same byte or write the value
        // already there, so a round can leave the image unchanged.
        const int damage = 1 + int(next() % 3);
        for (int i = 0; i < damage; ++i)
            bytes[next() % bytes.size()] = char(next());
        const std::string path = tmp.write("mutant.pcx", bytes);
        if (!font_image_is_valid(path.c_str())) {
            ++refused;
            continue;
        }
        ++accepted;
        FONT *f = load_font(path.c_str(), nullptr, nullptr);
        ASSERT_NE(f, nullptr) << "round " << round;
        // In Allegro a range of -1 asks about the whole font rather than one of its ranges.
        EXPECT_GE(get_font_range_end(f, -1), get_font_range_begin(f, -1)) << "round " << round;
        EXPECT_GT(text_height(f), 0) << "round " << round;
        destroy_font(f);
    }
    // Both outcomes must have been exercised for the test to mean anything.
    EXPECT_GT(accepted, 20);
    EXPECT_GT(refused, 20);
}
