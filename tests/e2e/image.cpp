// SPDX-License-Identifier: MIT
#include "image.h"

#include <png.h>

#include <cstdio>

// Reads colours out of a screenshot so that they can be counted, compared, printed or saved.
// Pixels lie row by row from the top left corner of the picture's area, while callers ask in
// window coordinates. A point outside the area gives -1 in each channel, which matches no colour
// of the 0 to 255 range, so counting and cutting may run over the edge without a bounds check of
// their own.
rgb pixel_at(const image &picture, int x, int y)
{
    const int dx = x - picture.area.x, dy = y - picture.area.y;
    if (!contains(picture.area, x, y))
        return {-1, -1, -1};
    return picture.pixels[static_cast<size_t>(dy) * picture.area.w + dx];
}

bool looks_like(rgb seen, rgb drawn)
{
    // Red 200 and 207 both shift down to 25 and match; 208 gives 26 and does not.
    return (seen.r >> 3) == (drawn.r >> 3) && (seen.g >> 2) == (drawn.g >> 2) &&
           (seen.b >> 3) == (drawn.b >> 3);
}

bool same_colour(rgb a, rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool same_colours(const std::vector<rgb> &a, const std::vector<rgb> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!same_colour(a[k], b[k]))
            return false;
    return true;
}

std::string describe(rgb c)
{
    // Three ints of up to 11 characters, 6 of punctuation and the end mark fill exactly 40.
    char text[40];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

int count_pixels(const image &picture, const region &area, rgb drawn)
{
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            n += looks_like(pixel_at(picture, x, y), drawn);
    return n;
}

std::vector<rgb> cut(const image &picture, const region &area)
{
    std::vector<rgb> part;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            part.push_back(pixel_at(picture, x, y));
    return part;
}

std::string save_png(const image &picture, const std::string &path)
{
    std::vector<png_byte> bytes;
    bytes.reserve(picture.pixels.size() * 3);
    for (const rgb &c : picture.pixels) {
        bytes.push_back(static_cast<png_byte>(c.r));
        bytes.push_back(static_cast<png_byte>(c.g));
        bytes.push_back(static_cast<png_byte>(c.b));
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(picture.area.w);
    out.height = static_cast<png_uint_32>(picture.area.h);
    out.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed, width times 3 bytes each.
    if (!png_image_write_to_file(&out, path.c_str(), 0, bytes.data(), 0, nullptr))
        return "";
    return path;
}
