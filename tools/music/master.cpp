// SPDX-License-Identifier: MIT
#include "master.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "loudness.h"
#include "render.h"

namespace {

// About 130 kbit/s: transparent enough for soft instruments, small files.
constexpr float vorbis_quality = 0.4f;
constexpr int frames_per_write = 4096;

// Frames, not samples: one frame holds a sample for every channel.
std::size_t frames_of(const std::vector<float> &sound)
{
    return sound.size() / channels;
}

// Without flush, only pages that libogg considers full enough go out and the rest waits in the
// stream. With flush, whatever is left is forced out, even as a short page.
void write_pages(ogg_stream_state &os, std::FILE *f, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        std::fwrite(page.header, 1, page.header_len, f);
        std::fwrite(page.body, 1, page.body_len, f);
    }
}

// Takes every block the encoder can complete from the audio so far. The analysis gets no packet of
// its own because the packets come from the bitrate engine, which may hand out none or several for
// a block.
void drain_blocks(vorbis_dsp_state &vd, vorbis_block &vb, ogg_stream_state &os, std::FILE *f)
{
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            write_pages(os, f, false);
        }
    }
}

void encode(const std::vector<float> &sound, std::FILE *f, int serial)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, sample_rate, vorbis_quality) != 0)
        throw std::runtime_error("vorbis encoder refused its settings");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // A Vorbis stream opens with these three header packets in exactly this order.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    write_pages(os, f, true);  // audio must start on a page of its own

    long frames = static_cast<long>(frames_of(sound));
    for (long at = 0; at < frames; at += frames_per_write) {
        // The last round takes what remains: 10000 frames go in as 4096, 4096 and 1808.
        int n = static_cast<int>(std::min<long>(frames_per_write, frames - at));
        float **buffer = vorbis_analysis_buffer(&vd, n);
        // The encoder wants one array per channel, so the interleaved samples are taken apart
        // here.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = sound[(at + i) * channels + c];
        vorbis_analysis_wrote(&vd, n);
        drain_blocks(vd, vb, os, f);
    }
    // A count of zero tells the encoder that the audio has ended, so that it releases its last
    // blocks and marks the final packet.
    vorbis_analysis_wrote(&vd, 0);
    drain_blocks(vd, vb, os, f);
    write_pages(os, f, true);

    // Torn down in reverse order of set-up, as the block refers to the DSP state and that to the
    // info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

}  // namespace

levels level(std::vector<float> &sound)
{
    double lufs = loudness::integrated(sound.data(), frames_of(sound), channels, sample_rate);
    double peak = loudness::peak_dbfs(sound.data(), sound.size());
    // The smaller gain wins. At -20 LUFS with a peak of -3 dBFS, the target asks for +2 dB but the
    // ceiling allows only +1.4, so the track ends at -18.6 LUFS and -1.6 dBFS.
    double gain_db = std::min(target_lufs - lufs, peak_ceiling_dbfs - peak);
    float gain = static_cast<float>(std::pow(10.0, gain_db / 20.0));
    for (float &s : sound)
        s *= gain;
    // A plain gain moves both figures by the same number of decibels, so nothing is measured
    // again.
    return {lufs + gain_db, peak + gain_db};
}

void write_ogg(const std::vector<float> &sound, const std::string &path, int serial)
{
    std::string part = path + ".part";
    std::FILE *f = std::fopen(part.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + part);
    encode(sound, f, serial);
    // Closing writes out the last buffered bytes and can fail, so it is checked before the rename
    // gives the file its final name.
    if (std::fclose(f) != 0 || std::rename(part.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
}
