// SPDX-License-Identifier: MIT
// No sound output: nothing is heard, but every stream keeps its place on
// the game's clock and its settings, just as it would with a device, so the
// game above behaves the same. The click is not even loaded.
#include "platform/sound_device.h"

#include "platform/sound_file.h"
#include "platform/stream_timeline.h"

struct sound_stream
{
    stream_timeline timeline;
    float volume = 1.0f;
};

static bool muted;

void start_sound_output()
{
}

void stop_sound_output()
{
}

sound_stream_handle open_sound_stream(const char *file)
{
    const sound_file_handle f = open_sound_file(file);
    if (!f)
        return nullptr;
    auto s = std::make_shared<sound_stream>();
    s->timeline = timeline_at_start(sound_file_rate(*f), sound_file_frames(*f), timeline_clock::now());
    return s;
}

void play_sound_stream(sound_stream &s)
{
    timeline_play(s.timeline, timeline_clock::now());
}

void pause_sound_stream(sound_stream &s)
{
    timeline_pause(s.timeline, timeline_clock::now());
}

void rewind_sound_stream(sound_stream &s)
{
    timeline_rewind(s.timeline, timeline_clock::now());
}

void set_sound_stream_repeat(sound_stream &s, bool repeat)
{
    timeline_set_repeat(s.timeline, repeat, timeline_clock::now());
}

void set_sound_stream_volume(sound_stream &s, float volume)
{
    s.volume = volume;
}

bool sound_stream_playing(const sound_stream &s)
{
    return timeline_sounding(s.timeline, timeline_clock::now());
}

bool sound_stream_repeats(const sound_stream &s)
{
    return s.timeline.repeat;
}

float sound_stream_volume(const sound_stream &s)
{
    return s.volume;
}

double sound_stream_position(const sound_stream &s)
{
    return timeline_seconds(s.timeline, timeline_clock::now());
}

double sound_stream_length(const sound_stream &s)
{
    return timeline_length_seconds(s.timeline);
}

// The file is still checked, so a spoiled click says so as it would.
bool load_click_sound(const char *file)
{
    const sound_file_handle f = open_sound_file(file);
    return f && sound_file_channels(*f) == 1;
}

void play_click_sound(float, float)
{
}

void set_output_muted(bool m)
{
    muted = m;
}

bool output_muted()
{
    return muted;
}
