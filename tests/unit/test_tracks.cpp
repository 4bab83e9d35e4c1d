// SPDX-License-Identifier: MIT
// The seven generated music files, decoded as the game decodes them: their
// format and length, their level, their endings and the group tracks' loop
// joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sound_file.h"
#include "screens/curtain.h"
#include "screens/finale.h"
#include "support/headless.h"
#include "tools/music/loudness.h"

namespace {

constexpr unsigned cd_rate = 44100;
constexpr unsigned stereo = 2;
constexpr double clip_ceiling_dbfs = -1.0;
constexpr double loudness_spread_lu = 2.0;

struct track
{
    const char *file;
    double min_seconds;
    bool loops;
};

const track tracks[] = {
    {"muz/muz1.kes", 90.0, false},  // the intro, once through title and rules
    {"muz/muz2.kes", 40.0, true},  {"muz/muz3.kes", 40.0, true}, {"muz/muz4.kes", 40.0, true},
    {"muz/muz5.kes", 40.0, true},  {"muz/muz6.kes", 40.0, true},
    {"muz/muz7.kes", 180.0, false},  // the finale, across its crossing and its closing bars
};

struct sound
{
    unsigned rate = 0, channels = 0;
    std::vector<float> samples;  // interleaved

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
};

// Decoded once per file and kept for the other tests.
const sound &decoded(const char *file)
{
    static std::map<std::string, sound> cache;
    auto it = cache.find(file);
    if (it != cache.end())
        return it->second;
    sound &s = cache[file];
    sound_file_handle in = open_sound_file(data_file(file).c_str());
    if (!in)
        return s;
    s.rate = sound_file_rate(*in);
    s.channels = sound_file_channels(*in);
    std::vector<std::int16_t> raw(static_cast<std::size_t>(sound_file_frames(*in)) * s.channels);
    raw.resize(static_cast<std::size_t>(read_sound_frames(*in, raw.data(), sound_file_frames(*in))) * s.channels);
    s.samples.reserve(raw.size());
    for (std::int16_t v : raw)
        s.samples.push_back(v / 32768.0f);
    return s;
}

double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// RMS of one channel over frames [from, to).
double rms(const sound &s, unsigned channel, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t f = from; f < to; ++f)
        sum += s.samples[f * s.channels + channel] * s.samples[f * s.channels + channel];
    return std::sqrt(sum / std::max<std::size_t>(1, to - from));
}

double lufs(const sound &s)
{
    return loudness::integrated(s.samples.data(), s.frames(), s.channels, s.rate);
}

TEST(tracks, each_is_cd_rate_stereo_ogg_vorbis_of_its_length)
{
    for (const track &t : tracks) {
        char magic[4] = {};
        std::ifstream(data_file(t.file), std::ios::binary).read(magic, sizeof magic);
        EXPECT_EQ(std::string(magic, 4), "OggS") << t.file;
        const sound &s = decoded(t.file);
        EXPECT_EQ(s.rate, cd_rate) << t.file;
        EXPECT_EQ(s.channels, stereo) << t.file;
        EXPECT_GE(s.seconds(), t.min_seconds) << t.file;
    }
}

TEST(tracks, none_comes_within_one_decibel_of_clipping)
{
    for (const track &t : tracks) {
        const sound &s = decoded(t.file);
        ASSERT_FALSE(s.samples.empty()) << t.file;
        EXPECT_LE(loudness::peak_dbfs(s.samples.data(), s.samples.size()), clip_ceiling_dbfs) << t.file;
    }
}

TEST(tracks, all_seven_are_equally_loud)
{
    std::vector<double> levels;
    for (const track &t : tracks)
        levels.push_back(lufs(decoded(t.file)));
    double mean = std::accumulate(levels.begin(), levels.end(), 0.0) / levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i], mean, loudness_spread_lu) << tracks[i].file;
}

TEST(tracks, the_intro_and_the_finale_die_away_at_their_end)
{
    for (const track &t : tracks) {
        if (t.loops)
            continue;
        const sound &s = decoded(t.file);
        ASSERT_GT(s.frames(), s.rate) << t.file;
        std::size_t end = s.frames();
        for (unsigned c = 0; c < s.channels; ++c) {
            double whole = rms(s, c, 0, end);
            // The last second is a fading tail, and the very end silence.
            EXPECT_LT(db(rms(s, c, end - s.rate, end) / whole), -20.0) << t.file;
            EXPECT_LT(db(rms(s, c, end - s.rate / 100, end) / whole), -50.0) << t.file;
        }
    }
}

// The finale plays its track for about 170 s: the curtain, the crossing,
// then the closing bars fade it out. The last chord must come before that
// and ring into the fade, so the player hears the music end, not break off.
TEST(tracks, the_finale_lands_its_last_chord_before_the_closing_bars)
{
    constexpr double cadence_from = 160.0, cadence_by = 168.0, end_by = 190.0;
    // The level in quarter-second steps; a new chord or note shows as a
    // rise, well above the shimmer of the held chord (up to about 2 dB).
    constexpr double step_seconds = 0.25, rise_db = 3.0;
    const sound &s = decoded("muz/muz7.kes");
    ASSERT_GT(s.seconds(), cadence_by);
    const std::size_t step = static_cast<std::size_t>(step_seconds * s.rate);
    double last_rise = 0.0, before = 0.0;
    for (std::size_t from = 0; from + step <= s.frames(); from += step) {
        const double level = std::max(rms(s, 0, from, from + step), rms(s, 1, from, from + step));
        if (before > 0.0 && db(level / before) > rise_db)
            last_rise = static_cast<double>(from) / s.rate;
        before = level;
    }
    std::printf("finale: last chord at %.2f s, file %.1f s\n", last_rise, s.seconds());
    EXPECT_GE(last_rise, cadence_from);
    EXPECT_LE(last_rise, cadence_by);
    EXPECT_LE(s.seconds(), end_by);
}

// The closing bars begin when the curtain and the whole crossing are over;
// their fade must be the music's, so the held last chord still sounds then
// and on to 180 s, for a machine slower than the clock.
TEST(tracks, the_finale_still_sounds_through_its_closing_bars)
{
    constexpr double held_to = 180.0, step_seconds = 0.5, silent_dbfs = -45.0;
    const double bars_begin =
        curtain_steps * level_curtain_delay_ms / 1000.0 +
        double(crossing_last_position) * sub_counts_per_pixel * ticks_per_sub_count / ticks_per_second;
    EXPECT_NEAR(bars_begin, 170.2, 0.1);
    const sound &s = decoded("muz/muz7.kes");
    ASSERT_GT(s.seconds(), held_to);
    const std::size_t step = static_cast<std::size_t>(step_seconds * s.rate);
    for (std::size_t from = static_cast<std::size_t>(bars_begin * s.rate);
         from + step <= static_cast<std::size_t>(held_to * s.rate); from += step)
        for (unsigned c = 0; c < s.channels; ++c)
            EXPECT_GT(db(rms(s, c, from, from + step)), silent_dbfs)
                << "at " << static_cast<double>(from) / s.rate << " s, channel " << c;
}

// A stream starts from silence, and a loop joins its end to its start: the
// files begin and end at zero, ramped over a few milliseconds, so neither
// the first sample nor the join is a step.
TEST(tracks, each_starts_and_ends_at_zero_without_a_step)
{
    // -46 dBFS: the lossy encoder leaves a little of the music around a zero
    // next to it (at most -48 dBFS seen).
    constexpr float edge_most = 0.005f;
    constexpr float step_most = 0.01f;   // -40 dBFS from one sample to the next
    for (const track &t : tracks) {
        const sound &s = decoded(t.file);
        const std::size_t ms = s.rate / 1000;
        ASSERT_GT(s.frames(), 2 * ms) << t.file;
        const std::size_t last = s.frames() - 1;
        for (unsigned c = 0; c < s.channels; ++c) {
            auto at = [&](std::size_t f) { return s.samples[f * s.channels + c]; };
            EXPECT_LE(std::fabs(at(0)), edge_most) << t.file << " channel " << c;
            EXPECT_LE(std::fabs(at(last)), edge_most) << t.file << " channel " << c;
            float steepest = 0.0f;
            for (std::size_t f = 0; f < ms; ++f) {
                steepest = std::max(steepest, std::fabs(at(f + 1) - at(f)));
                steepest = std::max(steepest, std::fabs(at(last - f) - at(last - f - 1)));
            }
            if (t.loops)
                steepest = std::max(steepest, std::fabs(at(0) - at(last)));
            EXPECT_LE(steepest, step_most) << t.file << " channel " << c;
        }
    }
}

TEST(tracks, each_group_track_joins_its_end_to_its_start_without_a_jump)
{
    for (const track &t : tracks) {
        if (!t.loops)
            continue;
        const sound &s = decoded(t.file);
        std::size_t window = s.rate / 10;
        ASSERT_GT(s.frames(), 2 * window) << t.file;
        std::size_t last = s.frames() - 1;
        for (unsigned c = 0; c < s.channels; ++c) {
            auto at = [&](std::size_t f) { return s.samples[f * s.channels + c]; };
            // The join must be no bigger a step than 99 in 100 of the music's
            // own steps around it; a click or a cut stands out far above.
            std::vector<float> steps;
            for (std::size_t f = 0; f + 1 < window; ++f) {
                steps.push_back(std::fabs(at(f + 1) - at(f)));
                steps.push_back(std::fabs(at(last - f) - at(last - f - 1)));
            }
            auto p99 = steps.begin() + steps.size() * 99 / 100;
            std::nth_element(steps.begin(), p99, steps.end());
            EXPECT_LE(std::fabs(at(0) - at(last)), *p99) << t.file << " channel " << c;
            // No gap either: the music is still sounding on both sides.
            std::size_t moment = s.rate / 50;
            EXPECT_GT(db(rms(s, c, s.frames() - moment, s.frames())), -50.0) << t.file << " channel " << c;
            EXPECT_GT(db(rms(s, c, 0, moment)), -50.0) << t.file << " channel " << c;
        }
    }
}

// --- the meter the checks above rely on ------------------------------------------

std::vector<float> sine(double amplitude_db, double seconds, bool right_too)
{
    std::size_t frames = static_cast<std::size_t>(seconds * cd_rate);
    std::vector<float> out(frames * stereo, 0.0f);
    double amplitude = std::pow(10.0, amplitude_db / 20.0);
    for (std::size_t f = 0; f < frames; ++f) {
        float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * f / cd_rate));
        out[f * stereo] = v;
        out[f * stereo + 1] = right_too ? v : 0.0f;
    }
    return out;
}

TEST(loudness_meter, reads_the_reference_tones_as_the_broadcast_standard_does)
{
    std::vector<float> with_silence = sine(-23.0, 10.0, true);
    with_silence.resize(with_silence.size() * 2, 0.0f);
    const struct
    {
        const char *name;
        std::vector<float> samples;
        double lufs;
    } cases[] = {
        {"1 kHz at -23 dBFS in both channels", sine(-23.0, 10.0, true), -23.0},
        {"1 kHz at -33 dBFS in both channels", sine(-33.0, 10.0, true), -33.0},
        {"1 kHz at -23 dBFS in one channel", sine(-23.0, 10.0, false), -26.01},
        {"silence after the tone is gated out", with_silence, -23.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(loudness::integrated(c.samples.data(), c.samples.size() / stereo, stereo, cd_rate),
                    c.lufs, 0.1)
            << c.name;
}

TEST(loudness_meter, finds_the_peak_in_decibels_below_full_scale)
{
    std::vector<float> samples = sine(-6.0, 1.0, true);
    EXPECT_NEAR(loudness::peak_dbfs(samples.data(), samples.size()), -6.0, 0.01);
    std::vector<float> silence(1000, 0.0f);
    EXPECT_TRUE(std::isinf(loudness::integrated(silence.data(), 500, stereo, cd_rate)));
}

}  // namespace
