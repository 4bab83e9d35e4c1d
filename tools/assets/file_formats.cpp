// SPDX-License-Identifier: MIT
#include "file_formats.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

// Builds BMP, PCX and WAV files in memory and saves them to disk. Each format writer appends its
// header and data to one string through the little-endian helpers, then hands the whole string to
// write_bytes, which replaces the file or throws. Sizes are worked out before the data is
// appended, so header fields and loops must agree.
static void put_u16(std::string &out, unsigned v)
{
    out += char(v & 255);
    out += char(v >> 8 & 255);
}

static void put_u32(std::string &out, unsigned v)
{
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open sets the same stream state as a failed write, so this test catches both.
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

void write_bmp(const std::string &path, const picture &p)
{
    // Rows are padded to a multiple of four bytes: width 5 needs 15, rounded up to 16, so one zero
    // follows each row.
    const unsigned row_bytes = (unsigned(p.width) * 3 + 3) & ~3u;
    const unsigned data_bytes = row_bytes * unsigned(p.height);
    std::string out;
    out += "BM";
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
    put_u32(out, 54 + data_bytes);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);  // BITMAPINFOHEADER
    put_u32(out, unsigned(p.width));
    put_u32(out, unsigned(p.height));  // positive: rows bottom-up
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);  // BI_RGB
    put_u32(out, data_bytes);
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            rgb c = pixel_at(p, x, y);
            out += char(c.b);
            out += char(c.g);
            out += char(c.r);
        }
        out.append(row_bytes - unsigned(p.width) * 3, '\0');
    }
    write_bytes(path, out);
}

// One scan line in PCX runs: a run never crosses the line's end, and any
// byte with its two top bits set must travel as a run of one.
static void encode_pcx_line(std::string &out, const unsigned char *line, int length)
{
    int x = 0;
    while (x < length) {
        int run = 1;
        // The count has only six bits, hence 63: seventy equal bytes become runs of 63 and 7.
        while (x + run < length && run < 63 && line[x + run] == line[x])
            ++run;
        if (run > 1 || (line[x] & 0xC0) == 0xC0)
            out += char(0xC0 | run);
        out += char(line[x]);
        x += run;
    }
}

void write_pcx(const std::string &path, const indexed_picture &p)
{
    const int bytes_per_line = (p.width + 1) & ~1;  // PCX lines are even
    std::string out;
    out += char(10);  // ZSoft
    out += char(5);   // version 3.0 with a 256-colour palette
    out += char(1);   // run-length encoded
    out += char(8);   // bits per pixel per plane
    put_u16(out, 0);
    put_u16(out, 0);
    // The header holds the last column and row, not the size: width 320 is stored as 319.
    put_u16(out, unsigned(p.width - 1));
    put_u16(out, unsigned(p.height - 1));
    put_u16(out, 72);
    put_u16(out, 72);
    out.append(48, '\0');  // the 16-colour palette, unused
    out += char(0);
    out += char(1);  // one plane
    put_u16(out, unsigned(bytes_per_line));
    put_u16(out, 1);  // colour palette
    put_u16(out, 0);
    put_u16(out, 0);
    // Fills the header up to its fixed 128 bytes.
    out.append(54, '\0');
    std::vector<unsigned char> line(size_t(bytes_per_line), 0);
    for (int y = 0; y < p.height; ++y) {
        // Copies only the width, so an odd line's extra byte stays zero. The index must hold width
        // times height entries.
        std::copy_n(p.index.begin() + long(y) * p.width, p.width, line.begin());
        encode_pcx_line(out, line.data(), bytes_per_line);
    }
    // Marks the palette, which readers look for 769 bytes before the file's end.
    out += char(12);
    for (const rgb &c : p.palette) {
        out += char(c.r);
        out += char(c.g);
        out += char(c.b);
    }
    write_bytes(path, out);
}

void write_wav(const std::string &path, const std::vector<short> &samples, int rate)
{
    const unsigned data_bytes = unsigned(samples.size()) * 2;
    std::string out;
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8, plus samples.
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, unsigned(rate));
    put_u32(out, unsigned(rate) * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_bytes);
    for (short s : samples)
        put_u16(out, unsigned(static_cast<unsigned short>(s)));
    write_bytes(path, out);
}
