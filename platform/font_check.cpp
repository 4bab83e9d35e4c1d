// SPDX-License-Identifier: MIT
#include "platform/font_check.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/regular_file.h"

namespace {

using bytes = std::vector<unsigned char>;

// Fonts are small; anything bigger is not one of ours and would only cost
// the grabber time and memory.
constexpr size_t max_file_bytes = 16u << 20;
constexpr int max_side = 4096;
constexpr long max_pixels = 4L << 20;

constexpr size_t header_bytes = 128;
constexpr unsigned char zsoft_id = 10;
constexpr unsigned char run_length_encoding = 1;
constexpr unsigned char eight_bits = 8;
constexpr unsigned char one_plane = 1;
constexpr unsigned char run_flag = 0xC0;
constexpr unsigned char run_count_bits = 0x3F;
constexpr unsigned char palette_marker = 12;
constexpr size_t palette_bytes = 768;

constexpr int separator = 255;
constexpr unsigned char separator_rgb[3] = {255, 255, 0};

bool read_file(const char *path, bytes &out)
{
    std::string file;
    if (!path || !read_regular_file(path, max_file_bytes + 1, file) || file.size() > max_file_bytes)
        return false;
    out.assign(file.begin(), file.end());
    return true;
}

unsigned word_at(const bytes &b, size_t at)
{
    return unsigned(b[at]) | unsigned(b[at + 1]) << 8;
}

struct header
{
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
};

bool read_header(const bytes &b, header &h)
{
    if (b.size() < header_bytes)
        return false;
    if (b[0] != zsoft_id || b[2] != run_length_encoding || b[3] != eight_bits || b[65] != one_plane)
        return false;
    const long x0 = word_at(b, 4), y0 = word_at(b, 6), x1 = word_at(b, 8), y1 = word_at(b, 10);
    const long w = x1 - x0 + 1, hh = y1 - y0 + 1, line = word_at(b, 66);
    if (w < 1 || hh < 1 || w > max_side || hh > max_side || w * hh > max_pixels)
        return false;
    if (line < w || line > max_side + 1)
        return false;
    h.width = int(w);
    h.height = int(hh);
    h.bytes_per_line = int(line);
    return true;
}

// Decodes the image as the library's PCX reader does, but refuses data
// that runs out early or runs past the end of a line.
bool decode_pixels(const bytes &b, const header &h, bytes &pixels, size_t &end)
{
    pixels.assign(size_t(h.width) * size_t(h.height), 0);
    size_t at = header_bytes;
    for (int y = 0; y < h.height; ++y) {
        int x = 0;
        while (x < h.bytes_per_line) {
            if (at >= b.size())
                return false;
            unsigned char value = b[at++];
            int count = 1;
            if ((value & run_flag) == run_flag) {
                count = value & run_count_bits;
                if (count == 0 || at >= b.size())
                    return false;
                value = b[at++];
            }
            if (x + count > h.bytes_per_line)
                return false;
            for (; count > 0; --count, ++x)
                if (x < h.width)
                    pixels[size_t(y) * size_t(h.width) + size_t(x)] = value;
        }
    }
    end = at;
    return true;
}

// The reader takes the palette from the first marker byte after the image.
bool separator_is_yellow(const bytes &b, size_t end)
{
    size_t at = end;
    while (at < b.size() && b[at] != palette_marker)
        ++at;
    if (at >= b.size() || b.size() - at - 1 < palette_bytes)
        return false;
    const size_t entry = at + 1 + size_t(separator) * 3;
    return b[entry] == separator_rgb[0] && b[entry + 1] == separator_rgb[1] && b[entry + 2] == separator_rgb[2];
}

struct image
{
    int width;
    int height;
    const bytes &pixels;
};

// Like the library's getpixel: -1 outside the image.
int pixel(const image &im, long x, long y)
{
    if (x < 0 || y < 0 || x >= im.width || y >= im.height)
        return -1;
    return im.pixels[size_t(y) * size_t(im.width) + size_t(x)];
}

struct glyph_box
{
    long x, y, w, h;  // (x, y) is the box's top-left separator pixel
};

// The grabber's scan for the next box, step for step, from (x, y) on.
bool find_box(const image &im, long &x, long &y, glyph_box &out)
{
    while (pixel(im, x, y) != separator || pixel(im, x + 1, y) != separator ||
           pixel(im, x, y + 1) != separator || pixel(im, x + 1, y + 1) == separator) {
        if (++x >= im.width) {
            x = 0;
            if (++y >= im.height)
                return false;
        }
    }
    long w = 0, h = 0;
    while (pixel(im, x + w + 1, y) == separator && pixel(im, x + w + 1, y + 1) != separator && x + w + 1 <= im.width)
        ++w;
    while (pixel(im, x, y + h + 1) == separator && pixel(im, x + 1, y + h + 1) != separator && y + h + 1 <= im.height)
        ++h;
    out = {x, y, w, h};
    return w > 0 && h > 0;
}

// Closed on all four sides by separator pixels, with none inside.
bool box_is_well_formed(const image &im, const glyph_box &g)
{
    const long right = g.x + g.w + 1, bottom = g.y + g.h + 1;
    if (right >= im.width || bottom >= im.height)
        return false;
    for (long x = g.x; x <= right; ++x)
        if (pixel(im, x, g.y) != separator || pixel(im, x, bottom) != separator)
            return false;
    for (long y = g.y; y <= bottom; ++y)
        if (pixel(im, g.x, y) != separator || pixel(im, right, y) != separator)
            return false;
    for (long y = g.y + 1; y < bottom; ++y)
        for (long x = g.x + 1; x < right; ++x)
            if (pixel(im, x, y) == separator)
                return false;
    return true;
}

// The grabber counts boxes first and then takes that many glyphs; with no
// box at all it reads a glyph that does not exist.
bool has_well_formed_boxes(const image &im)
{
    long x = 0, y = 0, count = 0;
    glyph_box g;
    while (find_box(im, x, y, g)) {
        if (!box_is_well_formed(im, g))
            return false;
        ++count;
        x += g.w;
    }
    return count > 0;
}

}  // namespace

bool font_image_is_valid(const char *path)
{
    bytes file;
    header h;
    bytes pixels;
    size_t end = 0;
    if (!read_file(path, file) || !read_header(file, h) || !decode_pixels(file, h, pixels, end) ||
        !separator_is_yellow(file, end))
        return false;
    return has_well_formed_boxes({h.width, h.height, pixels});
}
