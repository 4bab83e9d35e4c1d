// SPDX-License-Identifier: MIT
#include "platform/sound_file.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

// Reads Vorbis and WAV files through one handle. Opening tries Vorbis first, then goes back to the
// start and walks the WAV chunks, and either way fills in rate, channels and frames. The vorbis
// flag set on the way decides which library later reads, seeks and closes. Reading moves a single
// place in the file and seeking resets it, so two readers of one handle would disturb each other.
struct sound_file
{
    std::FILE *file = nullptr;
    bool vorbis = false;
    OggVorbis_File ogg{};
    int rate = 0, channels = 0;
    long frames = 0;
    long data_at = 0;  // WAV: where the samples begin
};

void sound_file_closer::operator()(sound_file *f) const
{
    if (f->vorbis)
        ov_clear(&f->ogg);  // closes the file too
    else if (f->file)
        std::fclose(f->file);
    delete f;
}

namespace {

constexpr int wav_format_pcm = 1;
constexpr int sample_bytes = 2;

// Starts at the last byte, the most significant, and shifts it up as the others follow: 10 27
// (hex) gives 0x27, then 0x2710 = 10000. At most 4 bytes fit the result.
std::uint32_t little_endian(const unsigned char *p, int bytes)
{
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = v << 8 | p[k];
    return v;
}

bool open_vorbis(sound_file &f)
{
    // NOCLOSE leaves the file open when the decoder is cleared, so open_sound_file can still try
    // it as WAV.
    if (ov_open_callbacks(f.file, &f.ogg, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0)
        return false;
    // Set before the channel check, so that a refused file still shows it has a decoder to clear.
    f.vorbis = true;
    const vorbis_info *info = ov_info(&f.ogg, -1);
    f.rate = static_cast<int>(info->rate);
    f.channels = info->channels;
    f.frames = static_cast<long>(ov_pcm_total(&f.ogg, -1));
    return f.channels == 1 || f.channels == 2;
}

// RIFF WAVE with 16-bit PCM samples, one or two channels.
bool open_wav(sound_file &f)
{
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, f.file) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool format_read = false;
    unsigned char chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, f.file) == sizeof chunk) {
        const std::uint32_t size = little_endian(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (std::fread(fmt, 1, sizeof fmt, f.file) != sizeof fmt)
                return false;
            if (little_endian(fmt, 2) != wav_format_pcm || little_endian(fmt + 14, 2) != 8 * sample_bytes)
                return false;
            f.channels = static_cast<int>(little_endian(fmt + 2, 2));
            f.rate = static_cast<int>(little_endian(fmt + 4, 4));
            format_read = true;
            // Skips what the chunk holds beyond the 16 bytes read, plus the pad byte after an odd
            // size: an 18-byte chunk leaves 2 to skip.
            std::fseek(f.file, static_cast<long>(size - sizeof fmt + (size & 1)), SEEK_CUR);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format_read || f.rate <= 0 || (f.channels != 1 && f.channels != 2))
                return false;
            f.data_at = std::ftell(f.file);
            // A stereo frame takes 4 bytes, so 400 bytes make 100 frames; an incomplete last frame
            // is dropped.
            f.frames = static_cast<long>(size) / (sample_bytes * f.channels);
            return true;
        } else {
            std::fseek(f.file, static_cast<long>(size + (size & 1)), SEEK_CUR);
        }
    }
    return false;
}

}  // namespace

sound_file_handle open_sound_file(const char *path)
{
    sound_file_handle f(new sound_file);
    f->file = std::fopen(path, "rb");
    if (!f->file)
        return nullptr;
    if (open_vorbis(*f))
        return f;
    // Reached with the flag set when Vorbis opened but has more than two channels.
    if (f->vorbis) {
        ov_clear(&f->ogg);
        f->vorbis = false;
    }
    std::rewind(f->file);
    return open_wav(*f) ? std::move(f) : nullptr;
}

int sound_file_rate(const sound_file &f)
{
    return f.rate;
}

int sound_file_channels(const sound_file &f)
{
    return f.channels;
}

long sound_file_frames(const sound_file &f)
{
    return f.frames;
}

long read_sound_frames(sound_file &f, std::int16_t *out, long frames)
{
    const long frame_bytes = sample_bytes * f.channels;
    if (!f.vorbis)
        return static_cast<long>(std::fread(out, frame_bytes, frames, f.file));
    char *to = reinterpret_cast<char *>(out);
    long wanted = frames * frame_bytes, got = 0;
    // ov_read may return less than asked for, so it is called until the buffer is full, the stream
    // ends or an error other than a hole stops it.
    while (got < wanted) {
        int section = 0;
        const long n = ov_read(&f.ogg, to + got, static_cast<int>(wanted - got), 0, sample_bytes, 1, &section);
        if (n == 0 || (n < 0 && n != OV_HOLE))
            break;
        if (n > 0)
            got += n;  // a hole in the data is skipped
    }
    return got / frame_bytes;
}

void seek_sound_frame(sound_file &f, long frame)
{
    if (f.vorbis)
        ov_pcm_seek(&f.ogg, frame);
    else
        std::fseek(f.file, f.data_at + frame * sample_bytes * f.channels, SEEK_SET);
}
