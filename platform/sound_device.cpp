// SPDX-License-Identifier: MIT
// The output thread: it opens the device, watches it and opens it again
// once it is back, plays the click's voices, and hands each stream to a
// voice of its own. The game's side only writes to the mailbox.
#include "platform/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound_file.h"
#include "platform/sound_library.h"
#include "platform/sound_mailbox.h"
#include "platform/stream_timeline.h"
#include "platform/stream_voice.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int click_voices = 4;
constexpr auto retry_every = 1s;
constexpr auto refill_every = 50ms;
constexpr auto watch_every = 250ms;  // nothing playing: only whether the device is still there
constexpr auto wind_down_watch = 5ms;
constexpr int usual_output_rate = 44100;
// How far the speaker is behind when the library cannot tell.
constexpr auto output_queue = std::chrono::microseconds(1'000'000LL * mixing_period_frames * mixing_periods /
                                                        usual_output_rate);
constexpr auto latency_limit = 500ms;  // an odd report never holds the game's exit up for long
// The click at full volume as loud as it always was, -10.7 dBFS at its
// peak, so that music and click together stay clear of full scale: the
// file peaks at -4.7 dBFS and the output spreads a centred mono voice over
// both channels at -4.5 dB each.
constexpr float click_full_gain = 0.84f;

struct device_state
{
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    ALuint click_buffer = 0;
    ALuint click_sources[click_voices] = {};
    int next_click = 0;
    clock_type::time_point last_try;
};

// What the output thread took from the mailbox at its last look.
struct output_orders
{
    std::vector<click_request> clicks;
    std::vector<voice_request> wants;  // one for each voice, in order
    std::vector<std::int16_t> click_pcm;
    int click_rate = 0;
    bool click_changed = false, muted = false;
};

// The one place a click's volume becomes the source's gain.
float click_gain(float volume)
{
    return click_full_gain * volume;
}

void upload_click(device_state &d, const std::vector<std::int16_t> &pcm, int rate)
{
    if (!d.click_buffer)
        alGenBuffers(1, &d.click_buffer);
    for (ALuint &s : d.click_sources)
        if (s) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
    alBufferData(d.click_buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sound_sample_bytes),
                 rate);
    for (ALuint &s : d.click_sources) {
        if (!s)
            alGenSources(1, &s);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(d.click_buffer));
    }
}

void play_click_on(device_state &d, const click_request &c)
{
    if (!d.click_buffer)
        return;
    const ALuint s = d.click_sources[d.next_click];
    d.next_click = (d.next_click + 1) % click_voices;
    alSourceStop(s);
    alSourcef(s, AL_GAIN, click_gain(c.volume));
    alSourcef(s, AL_PITCH, c.pitch);
    alSourcePlay(s);
}

void forget_device(device_state &d)
{
    const auto last_try = d.last_try;
    d = device_state{};
    d.last_try = last_try;
}

bool take_device(device_state &d, ALCdevice *device)
{
    d.device = device;
    d.context = alcCreateContext(device, nullptr);
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (d.context)
            alcDestroyContext(d.context);
        alcCloseDevice(device);
        forget_device(d);
        return false;
    }
    return true;
}

void close_device(device_state &d, std::vector<stream_voice> &voices)
{
    for (stream_voice &v : voices)
        drop_voice_objects(v);
    if (d.click_buffer) {
        alDeleteSources(click_voices, d.click_sources);
        alDeleteBuffers(1, &d.click_buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    forget_device(d);
}

bool device_lost(const device_state &d)
{
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_FALSE;
}

// New streams the game opened, and voices whose streams it let go, once
// they have faded out.
void follow_streams(std::vector<stream_voice> &voices, std::vector<std::weak_ptr<sound_stream>> &streams)
{
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](stream_voice &v) {
                                    if (!v.stream.expired() || v.state != stream_voice::silent)
                                        return false;
                                    drop_voice_objects(v);
                                    return true;
                                }),
                 voices.end());
    for (std::weak_ptr<sound_stream> &w : streams) {
        const auto s = w.lock();
        if (!s || !s->file)
            continue;
        stream_voice v;
        v.stream = s;
        v.rate = s->timeline.rate;
        v.channels = s->channels;
        v.file = std::move(s->file);
        voices.push_back(std::move(v));
    }
    streams.erase(std::remove_if(streams.begin(), streams.end(),
                                 [](const std::weak_ptr<sound_stream> &w) { return w.expired(); }),
                  streams.end());
}

voice_request request_of(const sound_stream &s, clock_type::time_point now)
{
    voice_request w;
    w.exists = true;
    w.play = s.timeline.playing;
    w.ran_out = timeline_ran_out(s.timeline, now);
    w.repeat = s.timeline.repeat;
    w.volume = s.volume;
    w.starts = s.timeline.starts;
    w.frame = static_cast<long>(timeline_frame(s.timeline, now));
    return w;
}

// What the game wants, copied while the lock is held: the device is spoken
// to only with the lock let go. True when the game is leaving.
bool read_mailbox(sound_mailbox &box, std::vector<stream_voice> &voices, output_orders &o,
                  clock_type::time_point now)
{
    follow_streams(voices, box.streams);
    o.wants.clear();
    for (stream_voice &v : voices) {
        const auto s = v.stream.lock();
        o.wants.push_back(s ? request_of(*s, now) : voice_request{});
    }
    o.clicks.swap(box.clicks);
    box.clicks.clear();
    if (box.click_changed) {
        o.click_pcm = box.click_pcm;
        o.click_rate = box.click_rate;
        o.click_changed = true;
        box.click_changed = false;
    }
    o.muted = box.muted;
    box.poked = false;
    return box.quit;
}

// Closes a device that has gone, and tries again for one once a while has passed.
void watch_device(device_state &d, std::vector<stream_voice> &voices, output_orders &o,
                  clock_type::time_point now)
{
    if (d.device && device_lost(d))
        close_device(d, voices);
    if (!d.device && now - d.last_try >= retry_every) {
        d.last_try = now;
        if (ALCdevice *device = alcOpenDevice(nullptr); device && take_device(d, device))
            o.click_changed = !o.click_pcm.empty();
    }
}

// Plays what the game asked for on the open device; when to look again.
clock_type::time_point serve_device(device_state &d, std::vector<stream_voice> &voices, output_orders &o,
                                    clock_type::time_point now)
{
    auto next = now + watch_every;
    if (o.click_changed)
        upload_click(d, o.click_pcm, o.click_rate);
    o.click_changed = false;
    alListenerf(AL_GAIN, o.muted ? 0.0f : 1.0f);
    for (const click_request &c : o.clicks)
        play_click_on(d, c);
    for (std::size_t k = 0; k < voices.size(); ++k) {
        play_voice(voices[k], o.wants[k]);
        if (voices[k].state == stream_voice::sounding)
            next = std::min(next, now + refill_every);
        if (voices[k].state == stream_voice::winding_down)
            next = std::min(next, now + wind_down_watch);
    }
    return next;
}

// How far the speaker is behind the mixing: what the library has handed
// the sound server and the server has yet to play.
std::chrono::nanoseconds output_latency(ALCdevice *device)
{
    ALCint64SOFT latency = 0;
    if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
        if (auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT")))
            get(device, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
    if (latency <= 0)
        return output_queue;
    return std::min<std::chrono::nanoseconds>(std::chrono::nanoseconds(latency), latency_limit);
}

bool any_winding_down(const std::vector<stream_voice> &voices)
{
    return std::any_of(voices.begin(), voices.end(),
                       [](const stream_voice &v) { return v.state == stream_voice::winding_down; });
}

// The game is leaving: what still sounds fades out as a stop does, and the
// device stays open until the speaker has played the fades, for closing it
// throws away what the server still holds, and the music would end in a cut.
void fade_out_for_good(ALCdevice *device, std::vector<stream_voice> &voices, bool muted)
{
    for (stream_voice &v : voices)
        if (v.state != stream_voice::silent)
            wind_down(v);
    if (muted || !any_winding_down(voices))
        return;
    const auto give_up = clock_type::now() + wind_down_limit;
    while (any_winding_down(voices) && clock_type::now() < give_up) {
        std::this_thread::sleep_for(wind_down_watch);
        for (stream_voice &v : voices)
            if (v.state == stream_voice::winding_down)
                wind_down(v);
    }
    std::this_thread::sleep_for(output_latency(device));
}

void run_output(ALCdevice *first)
{
    sound_output &out = shared_output();
    device_state d;
    std::vector<stream_voice> voices;
    output_orders orders;
    d.last_try = clock_type::now();
    if (first)
        take_device(d, first);

    std::unique_lock<std::mutex> lock(out.lock);
    for (;;) {
        const auto now = clock_type::now();
        if (read_mailbox(out.box, voices, orders, now))
            break;
        lock.unlock();

        watch_device(d, voices, orders, now);
        const auto next = d.device ? serve_device(d, voices, orders, now) : d.last_try + retry_every;
        orders.clicks.clear();

        lock.lock();
        out.wake.wait_until(lock, next, [&out] { return out.box.quit || out.box.poked; });
    }
    lock.unlock();
    if (d.device) {
        fade_out_for_good(d.device, voices, orders.muted);
        close_device(d, voices);
    }
}

}  // namespace

void start_sound_output()
{
    sound_output &out = shared_output();
    if (out.thread.joinable())
        return;
    ALCdevice *first = open_first_sound_device();
    out.box.quit = false;
    out.thread = std::thread(run_output, first);
}

void stop_sound_output()
{
    sound_output &out = shared_output();
    if (!out.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(out.lock);
        out.box.quit = true;
    }
    out.wake.notify_all();
    out.thread.join();
}

sound_stream_handle open_sound_stream(const char *file)
{
    sound_file_handle f = open_sound_file(file);
    if (!f)
        return nullptr;
    auto s = std::make_shared<sound_stream>();
    s->channels = sound_file_channels(*f);
    s->timeline = timeline_at_start(sound_file_rate(*f), sound_file_frames(*f), clock_type::now());
    s->file = std::move(f);
    std::lock_guard<std::mutex> hold(shared_output().lock);
    shared_output().box.streams.push_back(s);
    return s;
}

void play_sound_stream(sound_stream &s)
{
    post_to_output([&s](sound_mailbox &) { timeline_play(s.timeline, clock_type::now()); });
}

void pause_sound_stream(sound_stream &s)
{
    post_to_output([&s](sound_mailbox &) { timeline_pause(s.timeline, clock_type::now()); });
}

void rewind_sound_stream(sound_stream &s)
{
    post_to_output([&s](sound_mailbox &) { timeline_rewind(s.timeline, clock_type::now()); });
}

void set_sound_stream_repeat(sound_stream &s, bool repeat)
{
    post_to_output([&s, repeat](sound_mailbox &) { timeline_set_repeat(s.timeline, repeat, clock_type::now()); });
}

void set_sound_stream_volume(sound_stream &s, float volume)
{
    post_to_output([&s, volume](sound_mailbox &) { s.volume = volume; });
}

bool sound_stream_playing(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(shared_output().lock);
    return timeline_sounding(s.timeline, clock_type::now());
}

bool sound_stream_repeats(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(shared_output().lock);
    return s.timeline.repeat;
}

float sound_stream_volume(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(shared_output().lock);
    return s.volume;
}

double sound_stream_position(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(shared_output().lock);
    return timeline_seconds(s.timeline, clock_type::now());
}

double sound_stream_length(const sound_stream &s)
{
    return timeline_length_seconds(s.timeline);
}

// Taken up at the output thread's next look; a click asked for meanwhile
// wakes it, and the sound is on the device before that click plays.
bool load_click_sound(const char *file)
{
    sound_file_handle f = open_sound_file(file);
    if (!f || sound_file_channels(*f) != 1)
        return false;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(sound_file_frames(*f)));
    pcm.resize(static_cast<std::size_t>(read_sound_frames(*f, pcm.data(), static_cast<long>(pcm.size()))));
    std::lock_guard<std::mutex> hold(shared_output().lock);
    sound_mailbox &box = shared_output().box;
    box.click_pcm = std::move(pcm);
    box.click_rate = sound_file_rate(*f);
    box.click_changed = true;
    box.poked = true;
    return true;
}

void play_click_sound(float volume, float pitch)
{
    post_to_output([volume, pitch](sound_mailbox &box) { box.clicks.push_back({volume, pitch}); });
}

void set_output_muted(bool muted)
{
    post_to_output([muted](sound_mailbox &box) { box.muted = muted; });
}

bool output_muted()
{
    std::lock_guard<std::mutex> hold(shared_output().lock);
    return shared_output().box.muted;
}
