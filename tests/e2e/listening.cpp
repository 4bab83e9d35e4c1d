// SPDX-License-Identifier: MIT
#include "listening.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace
{
// OpenAL Soft's wave writer as the output. Both names are relative: the
// configuration and the recording live in the game's working directory.
const std::string recording_config =
    std::string("[general]\ndrivers = wave\n\n[wave]\nfile = ") + recording_name + "\n";
const char config_name[] = "alsoft.conf";

// -60 dBFS: above a 16-bit dither's noise, below the quietest note.
constexpr double silence_level = 0.001;
// The difference from the track must stay 30 dB under the track itself.
constexpr double largest_difference = 0.001;
constexpr double shortest_comparison = 1.0;  // s
// The start found at the first audible sample is refined by comparing half
// a second of sound at each frame near it.
constexpr long alignment_search = 256;
constexpr double alignment_span = 0.5;  // s
constexpr double levels_margin = 2.0;   // s shown either side of a span

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;
constexpr std::streamoff format_chunk_read = 40;  // up to the extensible subformat's tag
// The extensible format's subformat starts here, and its first two bytes hold the plain format
// tag.
constexpr std::streamoff subformat_at = 24;

// Filled in by read_layout. The fields can be relied on only when that returned true.
struct wave_layout
{
    int rate = 0, channels = 0, bits = 0;
    bool is_float = false;
    std::streamoff data_at = 0;
    std::uint32_t data_size = 0;  // as the header declares it

    // Two channels of 16 bits make 4 bytes. It cannot be zero after a successful read_layout, so
    // callers divide by it without a check.
    int frame_bytes() const { return channels * bits / 8; }
};

// Returns false so that a parser can record its reason and give up in one return statement.
bool fail(std::string &why, const std::string &reason)
{
    why = reason;
    return false;
}

std::uint32_t little_endian(const unsigned char *p, int bytes)
{
    std::uint32_t value = 0;
    // Starts from the last byte, the most significant one: 44 AC 00 00 in hex becomes 0xAC44,
    // which is 44100.
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | p[k];
    return value;
}

bool read_format(std::istream &in, std::uint32_t size, wave_layout &w, std::string &why)
{
    // Zeroed, so the fields that a short chunk does not reach read as 0 and are turned down below
    // instead of being random.
    unsigned char f[format_chunk_read] = {};
    const std::streamoff taken = std::min<std::streamoff>(size, format_chunk_read);
    if (!in.read(reinterpret_cast<char *>(f), taken))
        return fail(why, "the format chunk is cut short");
    // Leaves the stream at the next chunk header. A chunk of 50 bytes has 10 left after the 40
    // taken, and one of odd size is followed by a padding byte.
    in.seekg(size - taken + (size & 1), std::ios::cur);
    std::uint16_t tag = little_endian(f, 2);
    // Only a chunk long enough to hold the subformat is looked into; a shorter one keeps the
    // extensible tag and is refused.
    if (tag == format_extensible && taken == format_chunk_read)
        tag = little_endian(f + subformat_at, 2);
    w.channels = little_endian(f + 2, 2);
    w.rate = little_endian(f + 4, 4);
    w.bits = little_endian(f + 14, 2);
    w.is_float = tag == format_float;
    // Later code divides by both. A rate too large for an int comes out negative and is refused
    // here as well.
    if (w.channels <= 0 || w.rate <= 0)
        return fail(why, "no channels or no rate");
    if ((tag == format_pcm && w.bits == 16) || (w.is_float && w.bits == 32))
        return true;
    return fail(why, "samples of format " + std::to_string(tag) + " with " + std::to_string(w.bits) +
                         " bits, neither 16-bit integers nor 32-bit floats");
}

// Walks the chunks up to the sample data and stops there without reading it. A file whose header
// is still incomplete fails like a broken one, which seconds_recorded turns into 0.
bool read_layout(std::istream &in, wave_layout &w, std::string &why)
{
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char *>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail(why, "no RIFF WAVE header");
    bool format_read = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char *>(chunk), sizeof chunk)) {
        const std::uint32_t size = little_endian(chunk + 4, 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // Right after the chunk's eight header bytes, so this is the file offset of the first
            // sample.
            w.data_at = in.tellg();
            w.data_size = size;
            return format_read || fail(why, "the data comes before its format");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!read_format(in, size, w, why))
                return false;
            format_read = true;
        } else {
            // Chunks are padded to an even length: one of 5 bytes takes up 6. Without the extra
            // byte the next header would be read out of step.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return fail(why, "no data chunk");
}

std::streamoff file_size(std::istream &in)
{
    // A seek fails on a stream whose last read failed, so the state is reset first. The read
    // position is left at the end, and a caller that wants data must seek back.
    in.clear();
    in.seekg(0, std::ios::end);
    return in.tellg();
}

long frame_count(const sound &s)
{
    return static_cast<long>(s.samples.size()) / s.channels;
}

long frame_at(const sound &s, double seconds)
{
    // Times outside the sound are clamped to its ends. The result may equal the frame count, so it
    // serves as an exclusive end but not always as an index. At 48000 Hz, 1.5 s is frame 72000.
    return std::clamp(std::lround(seconds * s.rate), 0L, frame_count(s));
}

double seconds_at(const sound &s, long frame)
{
    return static_cast<double>(frame) / s.rate;
}

// Takes an amplitude, not an energy: 0.001 gives "-60.0". Callers holding an energy ratio take its
// square root first.
std::string decibels(double amplitude)
{
    if (amplitude <= 0)
        return "-inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 20 * std::log10(amplitude));
    return text;
}

std::string volume_text(double gain)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", gain);
    return text;
}

std::string seconds_text(double seconds)
{
    char text[24];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string levels_around(const sound &heard, double from, double to)
{
    return levels_by_second(heard, from - levels_margin, to + levels_margin);
}

// The first frame in [from, to) with a sample above `level`; -1 if none.
long first_loud_frame(const sound &s, long from, long to, double level)
{
    // The range is clamped to the sound, so callers may pass an end beyond the last frame.
    for (long f = std::max(from, 0L); f < std::min(to, frame_count(s)); ++f)
        for (int c = 0; c < s.channels; ++c)
            if (std::fabs(s.samples[f * s.channels + c]) > level)
                return f;
    return -1;
}

struct difference
{
    double error = 0, expected = 0;  // energies

    // A silent stretch of track has nothing to match and counts as infinitely different. This also
    // avoids 0/0, whose NaN would fail every comparison.
    double ratio() const { return expected > 0 ? error / expected : INFINITY; }
};

// `frames` frames of the recording from `at` against the track from its start.
difference compare(const sound &heard, const sound &track, double gain, long at, long frames)
{
    // There are no bounds checks here. The caller must see to it that `at` is not negative, that
    // both sounds hold the frames asked for, and that their channel counts agree.
    difference d;
    const size_t first = static_cast<size_t>(at) * heard.channels;
    const size_t n = static_cast<size_t>(frames) * heard.channels;
    for (size_t k = 0; k < n; ++k) {
        const double want = gain * track.samples[k];
        const double miss = heard.samples[first + k] - want;
        d.error += miss * miss;
        d.expected += want * want;
    }
    return d;
}

// The frame near `guess` where the track, once started, fits best.
long best_alignment(const sound &heard, const sound &track, double gain, long guess)
{
    // Half a second, or less when the track or the recording is shorter.
    const long span = std::min(frame_at(heard, alignment_span), frame_count(track));
    long best = -1;
    double best_ratio = INFINITY;
    // Tries up to 513 positions, leaving out those where the span would run past either end of the
    // recording.
    for (long at = std::max(guess - alignment_search, 0L);
         at <= guess + alignment_search && at + span <= frame_count(heard); ++at) {
        const double r = compare(heard, track, gain, at, span).ratio();
        // An infinite ratio never passes this test, so `best` stays -1 when no position fits or
        // the track's span is silent.
        if (r < best_ratio) {
            best_ratio = r;
            best = at;
        }
    }
    return best;
}

// Averages over the samples of all channels together. An empty range gives 0, which decibels
// prints as "-inf".
double rms(const sound &s, long from, long to)
{
    double energy = 0;
    for (long k = from * s.channels; k < to * s.channels; ++k)
        energy += double(s.samples[k]) * s.samples[k];
    return to > from ? std::sqrt(energy / ((to - from) * s.channels)) : 0;
}

}  // namespace

std::vector<float> full_scale(const std::vector<std::int16_t> &samples)
{
    // Dividing by 32768 maps the lowest sample, -32768, to exactly -1; the highest, 32767, stays
    // just under 1.
    constexpr float int16_full_scale = 32768.0f;
    std::vector<float> scaled(samples.size());
    for (size_t k = 0; k < samples.size(); ++k)
        scaled[k] = samples[k] / int16_full_scale;
    return scaled;
}

void ask_for_recording(game_setup &setup)
{
    // The harness asks for the null output, which would win over the file.
    setup.replaced.emplace_back(config_name, recording_config);
    // This variable makes OpenAL Soft read the file added above, so both must use the same name.
    setup.environment.push_back(std::string("ALSOFT_CONF=") + config_name);
    setup.environment.push_back("ALSOFT_DRIVERS=wave");
}

double seconds_recorded(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    wave_layout w;
    std::string why;
    if (!read_layout(in, w, why))
        return 0;
    // Goes by the length of the file, as the size in the header is not true until the device is
    // closed. The division drops a frame that is only partly written: 192003 bytes at 4 per frame
    // are 48000 frames.
    const std::streamoff frames = (file_size(in) - w.data_at) / w.frame_bytes();
    return static_cast<double>(frames) / w.rate;
}

testing::AssertionResult read_recording(const std::string &path, sound &heard, bool &closed)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return testing::AssertionFailure() << "no recording at " << path;
    wave_layout w;
    std::string why;
    if (!read_layout(in, w, why))
        return testing::AssertionFailure() << path << ": " << why;
    const std::streamoff present = file_size(in) - w.data_at;
    // While the game is still recording, the declared size does not match the bytes present.
    closed = present == w.data_size;
    // The smaller size wins: an unfinished header cannot make the read run past the file's end,
    // and bytes after the declared data are not taken for samples.
    const std::streamoff frames = std::min<std::streamoff>(present, w.data_size) / w.frame_bytes();
    const std::streamoff bytes = frames * w.frame_bytes();
    std::vector<char> data(bytes);
    // file_size left the read position at the end of the file.
    in.seekg(w.data_at);
    if (!in.read(data.data(), bytes))
        return testing::AssertionFailure() << path << ": the samples could not be read";

    // `heard` is filled only once the samples have been read, so a failure leaves it as it was;
    // `closed` may already be set by then.
    heard.rate = w.rate;
    heard.channels = w.channels;
    if (w.is_float) {
        heard.samples.resize(bytes / sizeof(float));
        std::memcpy(heard.samples.data(), data.data(), bytes);
    } else {
        std::vector<std::int16_t> integers(bytes / sizeof(std::int16_t));
        std::memcpy(integers.data(), data.data(), bytes);
        heard.samples = full_scale(integers);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_and_mark(session &s, const std::function<double()> &recorded,
                                       const std::string &what, std::chrono::milliseconds limit,
                                       const std::function<bool(const image &)> &condition, moment &when)
{
    // The picture that shows it was taken after the one before it had been
    // judged: that judgement, two calls back, bounds the moment from below.
    // Shown in the very first picture, it may have happened any time before.
    double two_back = 0, one_back = recorded();
    auto marking = [&](const image &picture) {
        // Taken before the picture is judged, so a slow condition does not push the upper bound
        // later.
        const double now = recorded();
        if (condition(picture)) {
            // If recorded() gives 3.0 at the start and then 3.2, 3.4 and 3.6, with the condition
            // true at 3.6, the moment is 3.2 to 3.6. After a timeout `when` is left untouched.
            when = {two_back, now};
            return true;
        }
        // Must come before the next line, which overwrites the value it saves.
        two_back = one_back;
        one_back = now;
        return false;
    };
    return wait_until(s, what, limit, marking);
}

testing::AssertionResult wait_and_mark(session &s, const std::string &recording, const std::string &what,
                                       std::chrono::milliseconds limit,
                                       const std::function<bool(const image &)> &condition, moment &when)
{
    // The file is opened and its header parsed again for each picture, so the growing length is
    // seen.
    return wait_and_mark(s, [&] { return seconds_recorded(recording); }, what, limit, condition, when);
}

double first_sound(const sound &heard, double from, double to)
{
    const long loud = first_loud_frame(heard, frame_at(heard, from), frame_at(heard, to), silence_level);
    return loud < 0 ? -1 : seconds_at(heard, loud);
}

testing::AssertionResult silent(const sound &heard, double from, double to)
{
    const long loud = first_loud_frame(heard, frame_at(heard, from), frame_at(heard, to), silence_level);
    if (loud < 0)
        return testing::AssertionSuccess();
    // Compares magnitudes, so a negative peak counts too. The range starts at the loud frame found
    // above and therefore is not empty.
    const double peak = *std::max_element(heard.samples.begin() + loud * heard.channels,
                                          heard.samples.begin() + frame_at(heard, to) * heard.channels,
                                          [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    return testing::AssertionFailure()
           << "sound from " << seconds_text(seconds_at(heard, loud)) << " where " << seconds_text(from)
           << " to " << seconds_text(to) << " should be silent (peak " << decibels(std::fabs(peak))
           << " dBFS); " << levels_around(heard, from, to);
}

testing::AssertionResult plays_from_start(const sound &heard, const sound &track, double gain,
                                          moment start, double until, double &started)
{
    // The comparison goes sample by sample without resampling, so differing layouts could not
    // match.
    if (heard.rate != track.rate || heard.channels != track.channels)
        return testing::AssertionFailure() << "recorded " << heard.channels << " channels at " << heard.rate
                                           << " Hz, the track has " << track.channels << " at "
                                           << track.rate << " Hz";
    const long earliest = frame_at(heard, start.earliest), latest = frame_at(heard, start.latest);
    // The end is exclusive; adding 1 lets a sound start on the latest frame itself.
    const long onset = first_loud_frame(heard, earliest, latest + 1, silence_level);
    if (onset < 0)
        return testing::AssertionFailure() << "nothing started between " << seconds_text(start.earliest)
                                           << " and " << seconds_text(start.latest) << "; "
                                           << levels_around(heard, start.earliest, until);
    // Sound on the very first frame of the window probably began before it. A window that opens at
    // frame 0 is exempt, as nothing can come earlier.
    if (onset == earliest && earliest > 0)
        return testing::AssertionFailure() << "already sounding at " << seconds_text(start.earliest)
                                           << ", the earliest start; "
                                           << levels_around(heard, start.earliest, until);

    // How long the track itself stays quiet at its start. The threshold is divided by the gain
    // because the track is not yet scaled: at gain 0.5, a sample must exceed 0.002 to be heard
    // above 0.001.
    const long lead = first_loud_frame(track, 0, frame_count(track), silence_level / gain);
    // The track began before it became audible. With the onset at frame 100000 and a lead of 300,
    // the search is centred on 99700.
    const long at = best_alignment(heard, track, gain, onset - std::max(lead, 0L));
    // Compares up to `until` or the track's end, whichever comes first. No alignment gives 0
    // frames, which the next check reports as too short.
    const long frames = at < 0 ? 0 : std::min(frame_at(heard, until) - at, frame_count(track));
    if (frames < frame_at(heard, shortest_comparison))
        return testing::AssertionFailure() << "sound from " << seconds_text(seconds_at(heard, onset))
                                           << ", too close to " << seconds_text(until) << " to compare";
    const difference d = compare(heard, track, gain, at, frames);
    // Set before the verdict, so a caller gets the start even when the sound does not match, but
    // not after the earlier failures.
    started = seconds_at(heard, at);
    // Both sides are ratios of energies, so 0.001 means 30 dB; the message takes square roots
    // because decibels expects amplitudes.
    if (d.ratio() <= largest_difference)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "from its start at " << seconds_text(started) << " to " << seconds_text(until)
           << " the recording is not the track at volume " << volume_text(gain) << ": the difference is "
           << decibels(std::sqrt(d.ratio())) << " dB against the track (at most "
           << decibels(std::sqrt(largest_difference)) << "); recorded "
           << decibels(rms(heard, at, at + frames)) << " dBFS RMS where the track would give "
           << decibels(gain * rms(track, 0, frames)) << "; " << levels_around(heard, started, until);
}

std::string levels_by_second(const sound &heard, double from, double to)
{
    // The span is widened to whole seconds and kept within the recording: 3.4 to 5.2 lists seconds
    // 3, 4 and 5.
    const long first_second = std::max(0L, std::lround(std::floor(from)));
    const long last_second = std::lround(std::ceil(std::min(to, seconds_at(heard, frame_count(heard)))));
    std::string text = "dBFS RMS per second:";
    for (long t = first_second; t < last_second; ++t) {
        char second[24];
        std::snprintf(second, sizeof second, " %lds ", t);
        // The last second may be incomplete; its end is clamped, and the level is averaged over
        // the frames that exist.
        text += second + decibels(rms(heard, frame_at(heard, t), frame_at(heard, t + 1.0)));
    }
    return text;
}
