// SPDX-License-Identifier: MIT
#include "tone_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

void put_little_endian(std::ofstream &out, std::uint32_t value, int bytes)
{
    // Lowest byte first, whatever the machine's own order: 44100 is 0xAC44, so two bytes come out
    // as 44 AC.
    for (int k = 0; k < bytes; ++k)
        out.put(static_cast<char>(value >> (8 * k) & 0xFF));
}

}  // namespace

std::string write_tone_file(const std::string &path, double seconds, double hertz)
{
    std::ofstream out(path, std::ios::binary);
    // A fraction of a frame is dropped. Half a second gives 22050 frames, and at 2 channels of 2
    // bytes, 88200 bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * tone_rate);
    const std::uint32_t bytes = frames * tone_channels * 2;
    out << "RIFF";
    // The RIFF size leaves out its own 8 bytes: 44 bytes of header less 8 is 36, plus the samples.
    put_little_endian(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    put_little_endian(out, 16, 4);
    put_little_endian(out, 1, 2);
    put_little_endian(out, tone_channels, 2);
    put_little_endian(out, tone_rate, 4);
    put_little_endian(out, tone_rate * tone_channels * 2, 4);
    put_little_endian(out, tone_channels * 2, 2);
    put_little_endian(out, 16, 2);
    out << "data";
    put_little_endian(out, bytes, 4);
    // Both channels get the same sample. The cast to unsigned keeps a negative one's two's
    // complement bits, so -1 is written as FF FF.
    for (std::uint32_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < tone_channels; ++c)
            put_little_endian(
                out, static_cast<std::uint16_t>(std::lround(tone_amplitude * std::sin(i * 2 * M_PI * hertz / tone_rate))),
                2);
    return path;
}
