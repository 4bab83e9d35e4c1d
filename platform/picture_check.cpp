#include "platform/picture_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int file_header_size = 14;
constexpr int info_header_min_size = 12;  // the oldest BMP header
constexpr long max_side = 16384;

std::uint32_t le16(const unsigned char *p) { return p[0] | p[1] << 8; }
std::uint32_t le32(const unsigned char *p) { return le16(p) | le16(p + 2) << 16; }

long file_length(FILE *f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

}  // namespace

bool picture_file_is_whole(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char h[file_header_size + 40] = {};
    const size_t got = std::fread(h, 1, sizeof h, f);
    const long length = file_length(f);
    std::fclose(f);
    if (got < file_header_size + info_header_min_size || h[0] != 'B' || h[1] != 'M')
        return false;

    const long pixels_at = le32(h + 10);
    const long info_size = le32(h + 14);
    long width, height, bits, compression = 0;
    if (info_size == info_header_min_size) {
        width = le16(h + 18);
        height = le16(h + 20);
        bits = le16(h + 24);
    } else {
        if (info_size < 40 || got < file_header_size + 40)
            return false;
        width = static_cast<std::int32_t>(le32(h + 18));
        height = std::labs(static_cast<std::int32_t>(le32(h + 22)));
        bits = le16(h + 28);
        compression = le32(h + 30);
    }
    if (width <= 0 || height <= 0 || width > max_side || height > max_side)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (pixels_at < file_header_size + info_size || pixels_at > length)
        return false;
    // Run-length pictures have no fixed size; their end is checked by the loader.
    if (compression == 1 || compression == 2)
        return true;
    const long row_bytes = (width * bits + 31) / 32 * 4;
    return length - pixels_at >= row_bytes * height;
}
