// SPDX-License-Identifier: MIT
#include "resources/audio.h"

#include "platform/sound_device.h"

// The output runs while any handle to it lives; streams keep it alive.
struct audio_output
{
    // Runs when the last handle goes, which must therefore happen on the game's thread, and that
    // release waits for the fade-out.
    ~audio_output() { stop_sound_output(); }
};

struct audio_stream
{
    sound_stream_handle stream;
    // Keeps the output running for this stream even after the caller has dropped its own handle.
    audio_output_handle device;
};

stream_observer on_stream_call = nullptr;

namespace {

// Takes the handle by reference and passes it on uncopied, since observers compare its address.
// The operations report before they act, so an observer that queries the stream still sees its old
// state.
void report(const stream_handle &s, stream_call call, float value)
{
    if (on_stream_call)
        on_stream_call(s, call, value);
}

}  // namespace

audio_output_handle open_audio_output()
{
    start_sound_output();
    // Each call begins a new reference count; copies of the returned handle share it.
    return std::make_shared<audio_output>();
}

stream_handle open_stream_on(const audio_output_handle &device, const char *file)
{
    if (!device)
        return nullptr;
    sound_stream_handle stream = open_sound_stream(file);
    if (!stream)
        return nullptr;
    return std::make_shared<audio_stream>(audio_stream{stream, device});
}

void play(const stream_handle &s)
{
    report(s, stream_call::play, 0.0f);
    if (s)
        play_sound_stream(*s->stream);
}

void stop(const stream_handle &s)
{
    report(s, stream_call::stop, 0.0f);
    if (s)
        pause_sound_stream(*s->stream);
}

void rewind_stream(const stream_handle &s)
{
    report(s, stream_call::rewind, 0.0f);
    if (s)
        rewind_sound_stream(*s->stream);
}

void setRepeat(const stream_handle &s, bool repeat)
{
    // The observer's one value is a float, so repeat travels as 1 or 0; play, stop and rewind send
    // 0.
    report(s, stream_call::set_repeat, repeat ? 1.0f : 0.0f);
    if (s)
        set_sound_stream_repeat(*s->stream, repeat);
}

void setVolume(const stream_handle &s, float volume)
{
    // Reported just as the caller gave it, with no limiting to the range here.
    report(s, stream_call::set_volume, volume);
    if (s)
        set_sound_stream_volume(*s->stream, volume);
}

bool stream_playing(const stream_handle &s)
{
    return s && sound_stream_playing(*s->stream);
}

bool stream_repeats(const stream_handle &s)
{
    return s && sound_stream_repeats(*s->stream);
}

float stream_volume(const stream_handle &s)
{
    return s ? sound_stream_volume(*s->stream) : 0.0f;
}

double stream_position(const stream_handle &s)
{
    return s ? sound_stream_position(*s->stream) : 0.0;
}

double stream_length(const stream_handle &s)
{
    return s ? sound_stream_length(*s->stream) : 0.0;
}

void set_sound_muted(bool muted)
{
    // Applies to the whole output, so it needs no handle and is not reported to the observer.
    set_output_muted(muted);
}

bool sound_muted()
{
    return output_muted();
}
