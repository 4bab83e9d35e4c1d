// SPDX-License-Identifier: MIT
#include "odd_data.h"

#include <cstdint>
#include <vector>

namespace
{
// The 14-byte file header plus the 40-byte info header, exactly what bmp_headers_for writes. The
// pixels start at this offset when there is no palette.
constexpr int bmp_headers = 54;
constexpr int palette_entries = 256;
constexpr unsigned char grey = 0x80;

constexpr int pcx_header = 128;
constexpr int glyphs = 95;
constexpr int glyphs_per_row = 16;
constexpr unsigned char ink = 1, separator = 255;
// The run count shares its byte with the two mark bits, which leaves six bits, so 63 at most.
constexpr int max_run = 63;

// Low byte first whatever the machine's own byte order; bits above the sixteenth are dropped.
void put16(std::string &s, unsigned v)
{
    s += static_cast<char>(v & 255);
    s += static_cast<char>(v >> 8 & 255);
}

void put32(std::string &s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::string bmp_headers_for(int width, int height, int bits, int compression, int palette_bytes, int data_bytes)
{
    std::string s = "BM";
    // The size of the whole file, so the data the caller appends must be palette_bytes +
    // data_bytes long. The offset two fields on skips the palette as well.
    put32(s, bmp_headers + palette_bytes + data_bytes);
    put32(s, 0);
    put32(s, bmp_headers + palette_bytes);
    put32(s, 40);
    put32(s, width);
    put32(s, height);
    put16(s, 1);
    put16(s, bits);
    put32(s, compression);
    put32(s, data_bytes);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    return s;
}

// PCX run-length coding of one line: a byte with its two top bits set
// always travels as a run.
void encode_line(std::string &out, const std::vector<unsigned char> &line)
{
    // A line of 130 bytes of 255 becomes runs of 63, 63 and 4, each a count byte and a value byte.
    // A lone 255 travels as a run of one (0xC1, 0xFF), or the reader would take it for a count; a
    // lone 1 goes out bare.
    for (size_t x = 0; x < line.size();) {
        size_t run = 1;
        while (x + run < line.size() && line[x + run] == line[x] && run < max_run)
            ++run;
        if (run > 1 || line[x] >= 0xC0)
            out += static_cast<char>(0xC0 | run);
        out += static_cast<char>(line[x]);
        x += run;
    }
}
// An 8-bit run-length PCX header with a colour palette after the pixels.
std::string pcx_header_for(int width, int height, int line_bytes)
{
    std::string pcx(pcx_header, '\0');
    auto put16_at = [&](int at, int v) {
        pcx[at] = static_cast<char>(v & 255);
        pcx[at + 1] = static_cast<char>(v >> 8 & 255);
    };
    pcx[0] = 10;  // maker
    pcx[1] = 5;   // version
    pcx[2] = 1;   // run-length coded
    pcx[3] = 8;   // bits per pixel
    // PCX stores the last column and row, not the size, hence the minus one.
    put16_at(8, width - 1);
    put16_at(10, height - 1);
    pcx[65] = 1;  // planes
    put16_at(66, line_bytes);
    put16_at(68, 1);  // colour palette
    return pcx;
}
}  // namespace

std::string plain_bmp(int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int row_bytes = (width * 3 + 3) / 4 * 4;
    return bmp_headers_for(width, height, 24, 0, 0, row_bytes * height) +
           std::string(static_cast<size_t>(row_bytes * height), static_cast<char>(grey));
}

std::string run_length_bomb_bmp(int width, int height)
{
    // The length is given because the text begins with a zero byte, where the constructor would
    // otherwise stop and leave an empty string.
    const std::string end_mark("\0\1", 2);
    constexpr int run_length_8 = 1;
    // Whatever size is claimed, the file is 54 + 1024 + 2 = 1080 bytes.
    return bmp_headers_for(width, height, 8, run_length_8, palette_entries * 4, end_mark.size()) +
           std::string(palette_entries * 4, '\0') + end_mark;
}

std::string blocky_font_pcx(int glyph_width, int glyph_height)
{
    // Rounded up: 95 glyphs at 16 to a row take 6 rows, the last one holding 15.
    const int rows = (glyphs + glyphs_per_row - 1) / glyphs_per_row;
    // Each glyph box has a one-pixel separator before it, and one more closes the picture: 8 x 8
    // glyphs give 16 * 9 + 1 = 145 by 6 * 9 + 1 = 55 pixels.
    const int width = glyphs_per_row * (glyph_width + 1) + 1, height = rows * (glyph_height + 1) + 1;
    // PCX lines hold an even number of bytes, so a width of 145 is stored as 146.
    const int line_bytes = width + width % 2;
    std::string pcx = pcx_header_for(width, height, line_bytes);
    for (int y = 0; y < height; ++y) {
        std::vector<unsigned char> line(static_cast<size_t>(line_bytes), separator);
        const int box_row = y / (glyph_height + 1);
        const bool inside_row = y % (glyph_height + 1) != 0 && y < height - 1;
        // In the last row the glyph count stops the loop at g = 14, so the sixteenth box stays
        // separator all over.
        for (int g = 0; inside_row && g < glyphs_per_row && box_row * glyphs_per_row + g < glyphs; ++g)
            for (int x = 0; x < glyph_width; ++x)
                line[static_cast<size_t>(1 + g * (glyph_width + 1) + x)] = ink;
        // Encoded line by line, so that no run crosses from one line into the next.
        encode_line(pcx, line);
    }
    // The mark that a 256-colour palette follows; readers look for it 769 bytes before the end of
    // the file, so nothing may come after the palette.
    pcx += '\x0C';
    std::string palette(768, '\0');
    palette[ink * 3] = palette[ink * 3 + 1] = palette[ink * 3 + 2] = '\xFF';
    palette[separator * 3] = palette[separator * 3 + 1] = '\xFF';
    return pcx + palette;
}

std::string blank_pcx(int width, int height)
{
    const int line_bytes = width + width % 2;
    std::string pcx = pcx_header_for(width, height, line_bytes);
    const std::vector<unsigned char> line(static_cast<size_t>(line_bytes), 0);
    for (int y = 0; y < height; ++y)
        encode_line(pcx, line);
    return pcx + '\x0C' + std::string(768, '\0');
}
