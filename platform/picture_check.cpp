// SPDX-License-Identifier: MIT
#include "platform/picture_check.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/regular_file.h"

namespace {

constexpr int file_header_size = 14;
constexpr int os2_info_size = 12;  // the oldest BMP header
constexpr int windows_info_size = 40;
constexpr long max_side = 16384;
// The loader reads as many palette entries as lie between the headers and
// the pixels, into a palette of 256.
constexpr long palette_entries = 256;
constexpr long os2_entry_bytes = 3;
constexpr long windows_entry_bytes = 4;
// Far more than any picture of the game; a bound on what is read to check one.
constexpr std::size_t max_file_bytes = 64u << 20;

constexpr long uncompressed = 0;
constexpr long run_length_8 = 1;
constexpr long run_length_4 = 2;
constexpr long bit_fields = 3;

std::uint32_t le16(const unsigned char *p) { return p[0] | p[1] << 8; }
std::uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

struct bmp_header
{
    long pixels_at, info_size, width, height, bits, compression = uncompressed;
};

bool read_header(const std::string &file, bmp_header &h)
{
    const auto *b = reinterpret_cast<const unsigned char *>(file.data());
    if (file.size() < file_header_size + os2_info_size || b[0] != 'B' || b[1] != 'M')
        return false;
    h.pixels_at = le32(b + 10);
    h.info_size = le32(b + 14);
    if (h.info_size == os2_info_size) {
        h.width = le16(b + 18);
        h.height = le16(b + 20);
        h.bits = le16(b + 24);
        return true;
    }
    if (h.info_size < windows_info_size || file.size() < file_header_size + windows_info_size)
        return false;
    h.width = static_cast<std::int32_t>(le32(b + 18));
    h.height = static_cast<std::int32_t>(le32(b + 22));
    h.bits = le16(b + 28);
    h.compression = le32(b + 30);
    return true;
}

bool palette_fits(const bmp_header &h)
{
    const long entry = h.info_size == os2_info_size ? os2_entry_bytes : windows_entry_bytes;
    return h.pixels_at - file_header_size - h.info_size <= palette_entries * entry;
}

// Walks run-length data as the library's reader does: every run, literal
// stretch and jump must stay inside the picture, and the data must reach its
// end mark (or the last line's end) before the file ends. The reader itself
// checks neither and writes wherever the data says.
bool run_lengths_fit(const std::string &file, const bmp_header &h)
{
    const auto *b = reinterpret_cast<const unsigned char *>(file.data());
    const std::size_t end = file.size();
    std::size_t at = static_cast<std::size_t>(h.pixels_at);
    long x = 0, line = h.height - 1;
    const bool four_bit = h.compression == run_length_4;
    for (;;) {
        if (end - at < 2)
            return false;
        const long count = b[at], value = b[at + 1];
        at += 2;
        if (count > 0) {
            if (x + count > h.width)
                return false;
            x += count;
        } else if (value == 0) {
            x = 0;
            if (--line < 0)
                return true;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - at < 2)
                return false;
            x += b[at];
            line -= b[at + 1];
            at += 2;
            if (x > h.width || line < 0)
                return false;
        } else {
            // A literal stretch of `value` pixels, padded to whole words.
            const std::size_t bytes = four_bit ? (value + 3) / 4 * 2 : (value + 1) / 2 * 2;
            if (x + value > h.width || end - at < bytes)
                return false;
            x += value;
            at += bytes;
        }
    }
}

}  // namespace

bool picture_file_is_whole(const char *path, picture_size &size)
{
    std::string file;
    bmp_header h;
    if (!read_regular_file(path, max_file_bytes, file) || file.size() >= max_file_bytes || !read_header(file, h))
        return false;
    const long length = static_cast<long>(file.size());
    if (h.width <= 0 || h.width > max_side || std::labs(h.height) > max_side || h.height == 0)
        return false;
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return false;
    if (h.pixels_at < file_header_size + h.info_size || h.pixels_at > length || !palette_fits(h))
        return false;
    size = {static_cast<int>(h.width), static_cast<int>(std::labs(h.height))};
    if (h.compression == run_length_8 || h.compression == run_length_4) {
        const long bits = h.compression == run_length_8 ? 8 : 4;
        return h.bits == bits && h.height > 0 && run_lengths_fit(file, h);
    }
    if (h.compression != uncompressed && h.compression != bit_fields)
        return false;
    const long row_bytes = (h.width * h.bits + 31) / 32 * 4;
    return length - h.pixels_at >= row_bytes * size.height;
}
