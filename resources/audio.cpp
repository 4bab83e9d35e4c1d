// SPDX-License-Identifier: MIT
#include "resources/audio.h"

#include <AL/alc.h>
#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/System/Err.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// The library keeps its own output device open while any stream lives; this
// handle records that the probe found one, and streams keep it alive.
struct audio_output
{
};

struct audio_stream
{
    sf::Music music;
    audio_output_handle device;
};

stream_observer on_stream_call = nullptr;

namespace {

constexpr float library_full_volume = 100.0f;

// Sound drivers complain on stderr when there is no card; the game never
// reports audio trouble, so the probe runs with stderr pointed at /dev/null.
int mute_stderr()
{
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int none = open("/dev/null", O_WRONLY);
    if (none >= 0) {
        dup2(none, STDERR_FILENO);
        close(none);
    }
    return saved;
}

void restore_stderr(int saved)
{
    if (saved < 0)
        return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// Without a device the library's stream threads spin printing errors, so
// its absence must be found before any stream exists. The probe is closed
// again: the library opens the device itself, and a second handle on it
// would fight over the same output.
bool output_device_exists()
{
    int saved = mute_stderr();
    ALCdevice *probe = alcOpenDevice(nullptr);
    bool found = probe != nullptr;
    if (found)
        alcCloseDevice(probe);
    restore_stderr(saved);
    return found;
}

void report(const stream_handle &s, stream_call call, float value)
{
    if (on_stream_call)
        on_stream_call(s, call, value);
}

}  // namespace

audio_output_handle open_audio_output()
{
    // The library's messages only ever tell of a missing file or device,
    // both of which mean silence here.
    sf::err().rdbuf(nullptr);
    if (!output_device_exists())
        return nullptr;
    return std::make_shared<audio_output>();
}

stream_handle open_stream_on(const audio_output_handle &device, const char *file)
{
    if (!device)
        return nullptr;
    auto s = std::make_shared<audio_stream>();
    if (!s->music.openFromFile(file))
        return nullptr;
    s->device = device;
    return s;
}

void play(const stream_handle &s)
{
    report(s, stream_call::play, 0.0f);
    // The library's play() would restart a playing stream.
    if (s && s->music.getStatus() != sf::SoundSource::Playing)
        s->music.play();
}

void stop(const stream_handle &s)
{
    report(s, stream_call::stop, 0.0f);
    if (s)
        s->music.pause();
}

void rewind_stream(const stream_handle &s)
{
    report(s, stream_call::rewind, 0.0f);
    if (!s)
        return;
    // A stream that ran to its end ignores play() until it is stopped; the
    // library's stop() rewinds in every state.
    bool was_playing = s->music.getStatus() == sf::SoundSource::Playing;
    s->music.stop();
    if (was_playing)
        s->music.play();
}

void setRepeat(const stream_handle &s, bool repeat)
{
    report(s, stream_call::set_repeat, repeat ? 1.0f : 0.0f);
    if (s)
        s->music.setLoop(repeat);
}

void setVolume(const stream_handle &s, float volume)
{
    report(s, stream_call::set_volume, volume);
    if (s)
        s->music.setVolume(volume * library_full_volume);
}

bool stream_playing(const stream_handle &s)
{
    return s && s->music.getStatus() == sf::SoundSource::Playing;
}

bool stream_repeats(const stream_handle &s)
{
    return s && s->music.getLoop();
}

float stream_volume(const stream_handle &s)
{
    return s ? s->music.getVolume() / library_full_volume : 0.0f;
}

double stream_position(const stream_handle &s)
{
    return s ? s->music.getPlayingOffset().asSeconds() : 0.0;
}

double stream_length(const stream_handle &s)
{
    return s ? s->music.getDuration().asSeconds() : 0.0;
}

namespace {
bool muted = false;  // the player's mute, kept for the output
}  // namespace

void set_sound_muted(bool m)
{
    muted = m;
    sf::Listener::setGlobalVolume(m ? 0.0f : library_full_volume);
}

bool sound_muted()
{
    return muted;
}
