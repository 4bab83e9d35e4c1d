// SPDX-License-Identifier: MIT
#include "platform/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_file.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int queued_buffers = 4;
constexpr double buffer_seconds = 0.25;  // four make a second: load on the machine never starves it
constexpr int click_voices = 4;
constexpr auto retry_every = 1s;
constexpr auto refill_every = 50ms;
constexpr auto watch_every = 250ms;  // nothing playing: only whether the device is still there
constexpr auto wind_down_watch = 5ms;
constexpr auto wind_down_limit = 200ms;
constexpr double edge_fade_seconds = 0.005;  // a stop's fade out, or a start's in mid-track, as short as the files' own edges
constexpr int stop_fade_tries = 3;  // reads of the source's place before the fade is queued anyway
// Mixing periods of 440 frames (10 ms at 44.1 kHz): a click or a stop is
// taken up within a period of its asking; ten of them keep 100 ms queued
// ahead of the speaker against a busy machine.
constexpr int mixing_period_frames = 440;
constexpr int mixing_periods = 10;
constexpr int usual_output_rate = 44100;
// How far the speaker is behind when the library cannot tell.
constexpr auto output_queue = std::chrono::microseconds(1'000'000LL * mixing_period_frames * mixing_periods /
                                                        usual_output_rate);
constexpr auto latency_limit = 500ms;  // an odd report never holds the game's exit up for long
constexpr int sample_bytes = 2;        // 16-bit samples throughout

}  // namespace

// What the game wants of a stream (under the output's lock), and what the output
// thread has made of it.
struct sound_stream
{
    int rate = 0, channels = 0;
    long frames = 0;
    sound_file_handle file;  // handed to the output thread at its first look

    bool playing = false, repeat = false;
    float volume = 1.0f;
    double anchor = 0;  // frames, at anchor_time when playing
    clock_type::time_point anchor_time;
    unsigned starts = 0;  // each play from a stop, and each rewind, starts it afresh
};

namespace {

// A stream as the output thread plays it.
struct voice
{
    std::weak_ptr<sound_stream> stream;
    sound_file_handle file;
    int rate = 0, channels = 0;
    ALuint source = 0;
    ALuint buffers[queued_buffers] = {};
    ALuint fade_buffer = 0;  // a stop's last few milliseconds, queued behind the rest
    long queue_from = 0;     // the file's frame at the start of the source's queue
    long queue_frames = 0;   // frames in the source's queue
    enum { silent, sounding, winding_down } state = silent;
    unsigned starts = 0;
    bool repeat = false;     // goes round to the file's start at its end
    bool file_done = false;  // a single play decoded to its end
    float gain = -1;
    clock_type::time_point wind_down_since;
};

struct click_request
{
    float gain, pitch;
};

// Everything the game's thread and the output thread share, under the output's lock.
struct shared_state
{
    std::vector<std::weak_ptr<sound_stream>> streams;
    std::vector<click_request> clicks;
    bool muted = false;
    bool quit = false;
    bool poked = false;  // something changed since the output thread last looked
    bool click_changed = false;
    std::vector<std::int16_t> click_pcm;
    int click_rate = 0;
};

// The output's own globals, made at their first use and never destroyed:
// the game's static objects let go of their streams and stop the output at
// exit, in whatever order the linker has put the files.
struct output_globals
{
    std::mutex lock;             // guards shared and every sound_stream's wanted state
    std::condition_variable wake;  // the game asked for something
    shared_state shared;         // what the game has asked for
    std::thread thread;          // opens, feeds and watches the device
};

output_globals &out()
{
    static output_globals *globals = new output_globals;
    return *globals;
}

double elapsed_frames(const sound_stream &s, clock_type::time_point now)
{
    return std::chrono::duration<double>(now - s.anchor_time).count() * s.rate;
}

// Where the stream is now, in frames; a single play stops at its end.
double position_of(const sound_stream &s, clock_type::time_point now)
{
    if (!s.playing || s.frames <= 0)
        return s.anchor;
    const double p = s.anchor + elapsed_frames(s, now);
    if (s.repeat)
        return std::fmod(p, static_cast<double>(s.frames));
    return std::min(p, static_cast<double>(s.frames));
}

bool ran_out(const sound_stream &s, clock_type::time_point now)
{
    return s.playing && !s.repeat && position_of(s, now) >= s.frames;
}

// From now on the position is reckoned from here.
void re_anchor(sound_stream &s, clock_type::time_point now)
{
    s.anchor = position_of(s, now);
    s.anchor_time = now;
}

// ---- the output thread's side ------------------------------------------------

struct device_state
{
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    ALuint click_buffer = 0;
    ALuint click_sources[click_voices] = {};
    int next_click = 0;
    clock_type::time_point last_try;
};

ALenum format_of(int channels)
{
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Up to `frames` frames from the file's current place into `pcm`, going
// round to its start when the stream repeats; the frames read.
long read_frames(voice &v, std::vector<std::int16_t> &pcm, long frames)
{
    pcm.resize(static_cast<std::size_t>(frames) * v.channels);
    long got = 0;
    bool looped = false;  // a file that gives nothing even from its start ends the loop
    while (got < frames) {
        const long n = read_sound_frames(*v.file, pcm.data() + got * v.channels, frames - got);
        got += n;
        if (n > 0) {
            looped = false;
            continue;
        }
        if (!v.repeat || looped)
            break;
        seek_sound_frame(*v.file, 0);
        looped = true;
    }
    return got;
}

void put_in_buffer(const voice &v, ALuint buffer, const std::vector<std::int16_t> &pcm, long frames)
{
    alBufferData(buffer, format_of(v.channels), pcm.data(), static_cast<ALsizei>(frames * v.channels * sample_bytes), v.rate);
}

long edge_frames(const voice &v)
{
    return std::max(1L, std::lround(edge_fade_seconds * v.rate));
}

// Scales the first `frames` frames of `pcm` by a straight ramp: up from
// silence, or down to it.
void ramp(const voice &v, std::vector<std::int16_t> &pcm, long frames, bool up)
{
    for (long f = 0; f < frames; ++f) {
        const double gain = static_cast<double>(up ? f : frames - 1 - f) / frames;
        for (int c = 0; c < v.channels; ++c) {
            std::int16_t &s = pcm[static_cast<std::size_t>(f * v.channels + c)];
            s = static_cast<std::int16_t>(std::lround(s * gain));
        }
    }
}

// Decodes into one buffer: up to a quarter second, faded in when it starts
// mid-track. False when nothing was left to decode.
bool fill(voice &v, ALuint buffer, bool fade_in = false)
{
    std::vector<std::int16_t> pcm;
    const long frames = static_cast<long>(buffer_seconds * v.rate);
    const long got = read_frames(v, pcm, frames);
    if (got == 0) {
        v.file_done = true;
        return false;
    }
    if (got < frames && !v.repeat)
        v.file_done = true;
    if (fade_in)
        ramp(v, pcm, std::min(got, edge_frames(v)), true);
    put_in_buffer(v, buffer, pcm, got);
    v.queue_frames += got;
    return true;
}

void make_voice_objects(voice &v)
{
    if (v.source)
        return;
    alGenSources(1, &v.source);
    alGenBuffers(queued_buffers, v.buffers);
    alGenBuffers(1, &v.fade_buffer);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    v.gain = -1;
}

void drop_voice_objects(voice &v)
{
    if (!v.source)
        return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    alDeleteBuffers(queued_buffers, v.buffers);
    alDeleteBuffers(1, &v.fade_buffer);
    v.source = 0;
    v.state = voice::silent;
}

void empty_queue(voice &v)
{
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.queue_frames = 0;
}

void set_gain(voice &v, float gain)
{
    if (gain != v.gain)
        alSourcef(v.source, AL_GAIN, gain);
    v.gain = gain;
}

// From `frame`: a start anywhere but the file's own beginning, which rises
// from silence, fades in. That is a resume, a return of the device, or a
// play that the output took up a few milliseconds late.
void start_voice(voice &v, long frame, float volume)
{
    make_voice_objects(v);
    empty_queue(v);
    seek_sound_frame(*v.file, frame);
    v.queue_from = frame;
    v.file_done = false;
    int queued = 0;
    while (queued < queued_buffers && fill(v, v.buffers[queued], queued == 0 && frame > 0))
        ++queued;
    set_gain(v, volume);
    if (queued == 0) {
        v.state = voice::silent;
        return;
    }
    alSourceQueueBuffers(v.source, queued, v.buffers);
    alSourcePlay(v.source);
    v.state = voice::sounding;
}

ALint sample_offset(const voice &v)
{
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

ALint source_state(const voice &v)
{
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state;
}

long file_frames(const voice &v)
{
    return sound_file_frames(*v.file);
}

// The source has played `buffer` and let it go: the queue starts after it.
void forget_played(voice &v, ALuint buffer)
{
    ALint bytes = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    const long frames = bytes / (v.channels * sample_bytes);
    v.queue_frames -= frames;
    v.queue_from += frames;
    if (file_frames(v) > 0)
        v.queue_from %= file_frames(v);
}

// Puts the buffers the source has played back at the end of its queue.
void refill(voice &v)
{
    ALint done = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
    while (done-- > 0 && !v.file_done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        forget_played(v, b);
        if (fill(v, b))
            alSourceQueueBuffers(v.source, 1, &b);
    }
    // Starved (the machine stalled us for a second): play on from what is queued.
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (source_state(v) != AL_PLAYING) {
        if (queued > 0 && !v.file_done)
            alSourcePlay(v.source);
        else if (v.file_done && source_state(v) == AL_STOPPED)
            v.state = voice::silent;
    }
}

// The source's next few milliseconds, from `offset` in its queue, read
// again from the file and faded to silence.
long read_fade_out(voice &v, long offset, std::vector<std::int16_t> &pcm)
{
    long frame = v.queue_from + offset;
    if (v.repeat && file_frames(v) > 0)
        frame %= file_frames(v);
    seek_sound_frame(*v.file, std::min(frame, file_frames(v)));
    const long frames = edge_frames(v);
    const long got = read_frames(v, pcm, frames);
    std::fill(pcm.begin() + got * v.channels, pcm.end(), 0);
    ramp(v, pcm, frames, false);
    return frames;
}

// The game stopped the stream. The library would spread a change of gain
// over one mixing request, whose length the sound server sets (20 ms and
// more), so the fade goes into the samples instead: what the source was
// about to play, faded over a few milliseconds, is queued behind the rest
// and the source jumps to it, at the same mixing request a gain change
// would be heard in. The source moves on only while it mixes, so the fade
// is made again if it moved meanwhile; the window left, from the last look
// to the jump, is two calls long, microseconds in a request of ten
// milliseconds or more. False when the source was not playing or the jump
// was refused.
bool queue_stop_fade(voice &v)
{
    std::vector<std::int16_t> pcm;
    alGetError();
    for (int tries = 0; tries < stop_fade_tries; ++tries) {
        const ALint offset = sample_offset(v);
        if (source_state(v) != AL_PLAYING || offset >= v.queue_frames)
            return false;
        const long frames = read_fade_out(v, offset, pcm);
        put_in_buffer(v, v.fade_buffer, pcm, frames);
        if (sample_offset(v) != offset && tries + 1 < stop_fade_tries)
            continue;
        alSourceQueueBuffers(v.source, 1, &v.fade_buffer);
        alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(v.queue_frames));
        v.queue_frames += frames;
        return alGetError() == AL_NO_ERROR;
    }
    return false;
}

// Fades the stream out and stops its source once the fade has played.
void wind_down(voice &v)
{
    if (v.state == voice::sounding) {
        if (queue_stop_fade(v)) {
            v.state = voice::winding_down;
            v.wind_down_since = clock_type::now();
            return;
        }
    } else if (source_state(v) == AL_PLAYING && clock_type::now() - v.wind_down_since <= wind_down_limit) {
        return;
    }
    empty_queue(v);
    v.state = voice::silent;
}

struct wanted
{
    bool exists = false, play = false, ran_out = false, repeat = false;
    float volume = 0;
    unsigned starts = 0;
    long frame = 0;
};

wanted wanted_of(sound_stream &s, clock_type::time_point now)
{
    wanted w;
    w.exists = true;
    w.play = s.playing;
    w.ran_out = ran_out(s, now);
    w.repeat = s.repeat;
    w.volume = s.volume;
    w.starts = s.starts;
    w.frame = static_cast<long>(position_of(s, now));
    return w;
}

// A voice whose stream the game has let go fades out like a stopped one.
void play_voice(voice &v, const wanted &w)
{
    if (!w.exists) {
        if (v.state != voice::silent)
            wind_down(v);
        return;
    }
    v.repeat = w.repeat;
    if (w.play && !w.ran_out && (v.state != voice::sounding || v.starts != w.starts)) {
        v.starts = w.starts;
        start_voice(v, w.frame, w.volume);
    } else if (w.play && v.state == voice::sounding) {
        set_gain(v, w.volume);
        refill(v);
    } else if (!w.play && v.state != voice::silent) {
        set_gain(v, w.volume);
        wind_down(v);
    }
}

// ---- the device ----------------------------------------------------------------

void quiet_alsa(const char *, int, const char *, int, const char *, ...)
{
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
    alBufferData(d.click_buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sample_bytes), rate);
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
    alSourcef(s, AL_GAIN, c.gain);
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

void close_device(device_state &d, std::vector<voice> &voices)
{
    for (voice &v : voices)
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
void follow_streams(std::vector<voice> &voices)
{
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](voice &v) {
                                    if (!v.stream.expired() || v.state != voice::silent)
                                        return false;
                                    drop_voice_objects(v);
                                    return true;
                                }),
                 voices.end());
    for (std::weak_ptr<sound_stream> &w : out().shared.streams) {
        const auto s = w.lock();
        if (!s || !s->file)
            continue;
        voice v;
        v.stream = s;
        v.rate = s->rate;
        v.channels = s->channels;
        v.file = std::move(s->file);
        voices.push_back(std::move(v));
    }
    out().shared.streams.erase(std::remove_if(out().shared.streams.begin(), out().shared.streams.end(),
                                        [](const std::weak_ptr<sound_stream> &w) { return w.expired(); }),
                         out().shared.streams.end());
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

bool any_winding_down(const std::vector<voice> &voices)
{
    return std::any_of(voices.begin(), voices.end(), [](const voice &v) { return v.state == voice::winding_down; });
}

// The game is leaving: what still sounds fades out as a stop does, and the
// device stays open until the speaker has played the fades, for closing it
// throws away what the server still holds, and the music would end in a cut.
void fade_out_for_good(ALCdevice *device, std::vector<voice> &voices, bool muted)
{
    for (voice &v : voices)
        if (v.state != voice::silent)
            wind_down(v);
    if (muted || !any_winding_down(voices))
        return;
    const auto give_up = clock_type::now() + wind_down_limit;
    while (any_winding_down(voices) && clock_type::now() < give_up) {
        std::this_thread::sleep_for(wind_down_watch);
        for (voice &v : voices)
            if (v.state == voice::winding_down)
                wind_down(v);
    }
    std::this_thread::sleep_for(output_latency(device));
}

void run_output(ALCdevice *first)
{
    device_state d;
    std::vector<voice> voices;
    std::vector<click_request> clicks;
    std::vector<wanted> wants;
    std::vector<std::int16_t> click_pcm;
    int click_rate = 0;
    bool click_changed = false, muted = false;
    d.last_try = clock_type::now();
    if (first && !take_device(d, first))
        first = nullptr;

    std::unique_lock<std::mutex> lock(out().lock);
    for (;;) {
        // What the game wants, copied while the lock is held; the device is
        // spoken to only with the lock let go.
        const auto now = clock_type::now();
        follow_streams(voices);
        wants.clear();
        for (voice &v : voices) {
            const auto s = v.stream.lock();
            wants.push_back(s ? wanted_of(*s, now) : wanted{});
        }
        clicks.swap(out().shared.clicks);
        out().shared.clicks.clear();
        if (out().shared.click_changed) {
            click_pcm = out().shared.click_pcm;
            click_rate = out().shared.click_rate;
            click_changed = true;
            out().shared.click_changed = false;
        }
        muted = out().shared.muted;
        out().shared.poked = false;
        if (out().shared.quit)
            break;
        lock.unlock();

        if (d.device && device_lost(d))
            close_device(d, voices);
        if (!d.device && now - d.last_try >= retry_every) {
            d.last_try = now;
            if (ALCdevice *device = alcOpenDevice(nullptr); device && take_device(d, device))
                click_changed = !click_pcm.empty();
        }
        auto next = now + (d.device ? watch_every : retry_every);
        if (d.device) {
            if (click_changed)
                upload_click(d, click_pcm, click_rate);
            click_changed = false;
            alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
            for (const click_request &c : clicks)
                play_click_on(d, c);
            for (std::size_t k = 0; k < voices.size(); ++k) {
                play_voice(voices[k], wants[k]);
                if (voices[k].state == voice::sounding)
                    next = std::min(next, now + refill_every);
                if (voices[k].state == voice::winding_down)
                    next = std::min(next, now + wind_down_watch);
            }
        } else {
            next = d.last_try + retry_every;
        }
        clicks.clear();

        lock.lock();
        out().wake.wait_until(lock, next, [] { return out().shared.quit || out().shared.poked; });
    }
    lock.unlock();
    if (d.device) {
        fade_out_for_good(d.device, voices, muted);
        close_device(d, voices);
    }
}

// Asks the library, which reads its settings once, for short mixing
// periods, unless the player has a settings file of their own for it; and
// keeps its messages and the ALSA library's about a missing device off the
// terminal unless asked for. The file lives in memory only.
struct library_settings
{
    int fd = -1;
    bool set_conf = false, set_level = false;
};

library_settings prepare_library()
{
    library_settings s;
    snd_lib_error_set_handler(quiet_alsa);
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        s.set_level = setenv("ALSOFT_LOGLEVEL", "0", 0) == 0;
    if (std::getenv("ALSOFT_CONF"))
        return s;
    s.fd = memfd_create("kesmora-openal", MFD_CLOEXEC);
    if (s.fd < 0)
        return s;
    const std::string config = "[general]\nperiod_size = " + std::to_string(mixing_period_frames) +
                               "\nperiods = " + std::to_string(mixing_periods) + "\n";
    if (write(s.fd, config.data(), config.size()) == static_cast<ssize_t>(config.size()))
        s.set_conf = setenv("ALSOFT_CONF", ("/proc/self/fd/" + std::to_string(s.fd)).c_str(), 0) == 0;
    return s;
}

void forget_library_settings(const library_settings &s)
{
    if (s.set_conf)
        unsetenv("ALSOFT_CONF");
    if (s.set_level)
        unsetenv("ALSOFT_LOGLEVEL");
    if (s.fd >= 0)
        close(s.fd);
}

}  // namespace

void start_sound_output()
{
    if (out().thread.joinable())
        return;
    // The first open reads the library's settings; before any other thread
    // of the game exists, so the environment can be changed safely.
    const library_settings settings = prepare_library();
    ALCdevice *first = alcOpenDevice(nullptr);
    forget_library_settings(settings);
    out().shared.quit = false;
    out().thread = std::thread(run_output, first);
}

void stop_sound_output()
{
    if (!out().thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(out().lock);
        out().shared.quit = true;
    }
    out().wake.notify_all();
    out().thread.join();
}

sound_stream_handle open_sound_stream(const char *file)
{
    sound_file_handle f = open_sound_file(file);
    if (!f)
        return nullptr;
    auto s = std::make_shared<sound_stream>();
    s->rate = sound_file_rate(*f);
    s->channels = sound_file_channels(*f);
    s->frames = sound_file_frames(*f);
    s->anchor_time = clock_type::now();
    s->file = std::move(f);
    std::lock_guard<std::mutex> hold(out().lock);
    out().shared.streams.push_back(s);
    return s;
}

namespace {

// A change the game made, to be heard at the thread's next look.
template <typename change>
void change_stream(sound_stream &s, change c)
{
    {
        std::lock_guard<std::mutex> hold(out().lock);
        c(s, clock_type::now());
        out().shared.poked = true;
    }
    out().wake.notify_all();
}

}  // namespace

void play_sound_stream(sound_stream &s)
{
    change_stream(s, [](sound_stream &t, clock_type::time_point now) {
        if (t.playing && !ran_out(t, now))
            return;
        re_anchor(t, now);
        if (!t.repeat && t.anchor >= t.frames)
            return;
        t.playing = true;
        ++t.starts;
    });
}

void pause_sound_stream(sound_stream &s)
{
    change_stream(s, [](sound_stream &t, clock_type::time_point now) {
        re_anchor(t, now);
        t.playing = false;
    });
}

void rewind_sound_stream(sound_stream &s)
{
    change_stream(s, [](sound_stream &t, clock_type::time_point now) {
        const bool was_playing = t.playing && !ran_out(t, now);
        t.anchor = 0;
        t.anchor_time = now;
        t.playing = was_playing;
        ++t.starts;
    });
}

void set_sound_stream_repeat(sound_stream &s, bool repeat)
{
    change_stream(s, [repeat](sound_stream &t, clock_type::time_point now) {
        re_anchor(t, now);
        t.repeat = repeat;
    });
}

void set_sound_stream_volume(sound_stream &s, float volume)
{
    change_stream(s, [volume](sound_stream &t, clock_type::time_point) { t.volume = volume; });
}

bool sound_stream_playing(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(out().lock);
    return s.playing && !ran_out(s, clock_type::now());
}

bool sound_stream_repeats(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(out().lock);
    return s.repeat;
}

float sound_stream_volume(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(out().lock);
    return s.volume;
}

double sound_stream_position(const sound_stream &s)
{
    std::lock_guard<std::mutex> hold(out().lock);
    return s.rate > 0 ? position_of(s, clock_type::now()) / s.rate : 0.0;
}

double sound_stream_length(const sound_stream &s)
{
    return s.rate > 0 ? static_cast<double>(s.frames) / s.rate : 0.0;
}

bool load_click_sound(const char *file)
{
    sound_file_handle f = open_sound_file(file);
    if (!f || sound_file_channels(*f) != 1)
        return false;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(sound_file_frames(*f)));
    pcm.resize(static_cast<std::size_t>(read_sound_frames(*f, pcm.data(), static_cast<long>(pcm.size()))));
    std::lock_guard<std::mutex> hold(out().lock);
    out().shared.click_pcm = std::move(pcm);
    out().shared.click_rate = sound_file_rate(*f);
    out().shared.click_changed = true;
    out().shared.poked = true;
    return true;
}

void play_click_sound(float gain, float pitch)
{
    {
        std::lock_guard<std::mutex> hold(out().lock);
        out().shared.clicks.push_back({gain, pitch});
        out().shared.poked = true;
    }
    out().wake.notify_all();
}

void set_output_muted(bool muted)
{
    {
        std::lock_guard<std::mutex> hold(out().lock);
        out().shared.muted = muted;
        out().shared.poked = true;
    }
    out().wake.notify_all();
}

bool output_muted()
{
    std::lock_guard<std::mutex> hold(out().lock);
    return out().shared.muted;
}
