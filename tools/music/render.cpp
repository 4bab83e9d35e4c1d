// SPDX-License-Identifier: MIT
#include "render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int drum_channel = 9;
constexpr int midi_channels = 16;
constexpr int cc_volume = 7;
constexpr int cc_pan = 10;
constexpr int cc_reverb = 91;
constexpr int cc_chorus = 93;
// Enough voices that no note is ever cut to make room for another.
constexpr int polyphony = 512;

// Long enough for the longest release and the reverb to fall silent.
constexpr double tail_seconds = 7.0;
// Below this a piece's end counts as silence (about -84 dBFS before levelling).
constexpr float silence = 6e-5f;
constexpr double end_fade_seconds = 0.25;
// Every track begins and ends at zero, ramped over a few milliseconds: a
// stream that starts or loops then never jumps from silence to mid-wave.
constexpr double edge_ramp_seconds = 0.005;
// Some of the soundfont's samples carry a DC offset; a high pass far below
// hearing takes it out and gives the headroom back.
constexpr double dc_cutoff_hz = 10.0;

struct event
{
    long frame;
    bool on;
    int channel, key, velocity;
};

struct synth_deleter
{
    void operator()(fluid_synth_t *s) const { delete_fluid_synth(s); }
};

fluid_settings_t *make_settings()
{
    fluid_settings_t *s = new_fluid_settings();
    fluid_settings_setnum(s, "synth.sample-rate", sample_rate);
    fluid_settings_setint(s, "synth.polyphony", polyphony);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    // A wide, soft room: long tails, little brightness.
    fluid_settings_setint(s, "synth.reverb.active", 1);
    fluid_settings_setnum(s, "synth.reverb.room-size", 0.72);
    fluid_settings_setnum(s, "synth.reverb.damp", 0.35);
    fluid_settings_setnum(s, "synth.reverb.width", 1.0);
    fluid_settings_setnum(s, "synth.reverb.level", 0.8);
    // Only the instruments a piece uses are read from the soundfont.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.threadsafe-api", 0);
    return s;
}

// Each part gets a channel of its own; drums share the percussion channel.
std::vector<int> channels_of(const piece &p)
{
    std::vector<int> chs;
    int next_channel = 0;
    for (const part &pt : p.parts) {
        if (pt.drums) {
            chs.push_back(drum_channel);
            continue;
        }
        if (next_channel == drum_channel)
            ++next_channel;
        if (next_channel >= midi_channels)
            throw std::runtime_error(p.file + ": too many parts");
        chs.push_back(next_channel++);
    }
    return chs;
}

long frame_at(const piece &p, double beat)
{
    return std::lround(seconds_at(p, beat) * sample_rate);
}

// A key's release silences every sounding note of that key on the channel,
// so a note still ringing when its key is struck again ends there.
std::vector<note> ended_before_repeats(std::vector<note> ns)
{
    std::stable_sort(ns.begin(), ns.end(), [](const note &a, const note &b) { return a.beat < b.beat; });
    std::map<int, std::size_t> sounding;
    for (std::size_t i = 0; i < ns.size(); ++i) {
        auto it = sounding.find(ns[i].key);
        if (it != sounding.end()) {
            note &before = ns[it->second];
            before.length = std::min(before.length, ns[i].beat - before.beat);
        }
        sounding[ns[i].key] = i;
    }
    return ns;
}

std::vector<event> events_of(const piece &p)
{
    std::vector<event> events;
    std::vector<int> chs = channels_of(p);
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        for (const note &n : ended_before_repeats(p.parts[i].notes)) {
            events.push_back({frame_at(p, n.beat), true, chs[i], n.key, n.velocity});
            events.push_back({frame_at(p, n.beat + n.length), false, chs[i], n.key, 0});
        }
    }
    // A key released and struck again at the same moment must be released first.
    std::stable_sort(events.begin(), events.end(), [](const event &a, const event &b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return events;
}

void set_up_channels(fluid_synth_t *synth, const piece &p)
{
    std::vector<int> chs = channels_of(p);
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        const part &pt = p.parts[i];
        int ch = chs[i];
        if (!pt.drums)
            fluid_synth_program_change(synth, ch, pt.program);
        fluid_synth_cc(synth, ch, cc_volume, pt.volume);
        fluid_synth_cc(synth, ch, cc_pan, pt.pan);
        fluid_synth_cc(synth, ch, cc_reverb, pt.reverb);
        fluid_synth_cc(synth, ch, cc_chorus, 0);
    }
}

void write_frames(fluid_synth_t *synth, std::vector<float> &out, long from, long to)
{
    constexpr long chunk = 4096;
    for (long at = from; at < to; at += chunk) {
        int n = static_cast<int>(std::min(chunk, to - at));
        fluid_synth_write_float(synth, n, out.data(), 2 * at, 2, out.data(), 2 * at + 1, 2);
    }
}

std::vector<float> play_through(const piece &p, const std::string &soundfont)
{
    fluid_settings_t *settings = make_settings();
    std::unique_ptr<fluid_synth_t, synth_deleter> synth(new_fluid_synth(settings));
    if (!synth || fluid_synth_sfload(synth.get(), soundfont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_settings(settings);
        throw std::runtime_error("cannot load soundfont " + soundfont);
    }
    set_up_channels(synth.get(), p);
    std::vector<event> events = events_of(p);
    long last = events.empty() ? 0 : events.back().frame;
    long length = std::max(last, frame_at(p, p.beats)) + std::lround(tail_seconds * sample_rate);
    std::vector<float> out(channels * length, 0.0f);
    long at = 0;
    for (const event &e : events) {
        write_frames(synth.get(), out, at, e.frame);
        at = e.frame;
        if (e.on)
            fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(synth.get(), e.channel, e.key);
    }
    write_frames(synth.get(), out, at, length);
    synth.reset();
    delete_fluid_settings(settings);
    return out;
}

// Lays everything past the loop point back over the start, pass by pass,
// as it would sound when the loop plays on.
std::vector<float> fold(const std::vector<float> &sound, long loop_frames)
{
    std::vector<float> out(channels * loop_frames, 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i)
        out[i % out.size()] += sound[i];
    return out;
}

// A loop is filtered as if it had been playing already, so that the filter
// starts from the state the loop's end leaves and the join stays seamless.
void block_dc(std::vector<float> &sound, bool loops)
{
    const double pole = std::exp(-2.0 * M_PI * dc_cutoff_hz / sample_rate);
    for (int c = 0; c < channels; ++c) {
        double x1 = 0.0, y1 = 0.0;
        auto run = [&](bool write) {
            for (std::size_t i = c; i < sound.size(); i += channels) {
                double y = sound[i] - x1 + pole * y1;
                x1 = sound[i];
                y1 = y;
                if (write)
                    sound[i] = static_cast<float>(y);
            }
        };
        if (loops)
            run(false);
        run(true);
    }
}

void trim_silent_end(std::vector<float> &sound)
{
    std::size_t end = sound.size();
    while (end > 0 && std::fabs(sound[end - 1]) < silence)
        --end;
    sound.resize((end + channels - 1) / channels * channels);
    long fade = std::lround(end_fade_seconds * sample_rate);
    long frames = static_cast<long>(sound.size() / channels);
    for (long f = std::max(0L, frames - fade); f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            sound[f * channels + c] *= static_cast<float>(frames - 1 - f) / fade;
}

// A raised-cosine ramp from exactly zero at the first frame and down to
// exactly zero at the last.
void ramp_edges(std::vector<float> &sound)
{
    const long ramp = std::lround(edge_ramp_seconds * sample_rate);
    const long frames = static_cast<long>(sound.size() / channels);
    for (long f = 0; f < std::min(ramp, frames); ++f) {
        const float gain = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * f / ramp));
        for (int c = 0; c < channels; ++c) {
            sound[f * channels + c] *= gain;
            sound[(frames - 1 - f) * channels + c] *= gain;
        }
    }
}

}  // namespace

std::vector<float> render(const piece &p, const std::string &soundfont)
{
    std::vector<float> sound = play_through(p, soundfont);
    if (p.loops)
        sound = fold(sound, frame_at(p, p.beats));
    block_dc(sound, p.loops);
    if (!p.loops)
        trim_silent_end(sound);
    ramp_edges(sound);
    return sound;
}
