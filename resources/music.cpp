// SPDX-License-Identifier: MIT
#include "resources/music.h"

#include "platform/sound_device.h"

namespace {

// The music comes up before every other static object of the game and goes
// down after them all: the text slots, made after it at start-up, are gone
// before it at exit, whatever order the linker puts the files in.
constexpr int music_init_priority = 200;

constexpr const char *click_file = "muz/snd1.wav";
constexpr const char *intro_file = "muz/muz1.kes";
constexpr const char *group_files[group_count] = {
    "muz/muz2.kes", "muz/muz3.kes", "muz/muz4.kes", "muz/muz5.kes", "muz/muz6.kes"};
constexpr const char *finale_file = "muz/muz7.kes";

constexpr float group_track_volume = 0.9f;
constexpr float click_pitch_scale = 1000.0f;

}  // namespace

bool click_loaded = false;
click_observer on_click = nullptr;
int intro_track_done = 0;

audio_output_handle audio_device __attribute__((init_priority(music_init_priority)));
stream_handle intro_track __attribute__((init_priority(music_init_priority)));
stream_handle group_tracks[group_count] __attribute__((init_priority(music_init_priority)));
stream_handle finale_track __attribute__((init_priority(music_init_priority)));

stream_handle open_stream(const char *file)
{
    return open_stream_on(audio_device, file);
}

namespace {

void open_music()
{
    audio_device = open_audio_output();
    click_loaded = load_click_sound(click_file);
    intro_track = open_stream(intro_file);
    for (int g = 0; g < group_count; ++g)
        group_tracks[g] = open_stream(group_files[g]);
    finale_track = open_stream(finale_file);
}

// Streams before the device they play on, in the reverse of their opening.
void release_music()
{
    finale_track.reset();
    for (int g = group_count - 1; g >= 0; --g)
        group_tracks[g].reset();
    intro_track.reset();
    audio_device.reset();
}

struct music_life
{
    music_life() { open_music(); }
    ~music_life() { release_music(); }
};

music_life life __attribute__((init_priority(music_init_priority)));

}  // namespace

stream_handle &group_track_of(int level)
{
    return group_tracks[(level - 1) / levels_per_group];
}

void start_group_track()
{
    if (current_level < 1 || current_level > level_count)
        return;
    stream_handle &track = group_track_of(current_level);
    setVolume(track, group_track_volume);
    setRepeat(track, true);
    play(track);
}

void play_click(float volume, int frequency)
{
    if (on_click)
        on_click(volume, frequency);
    play_click_sound(volume, frequency / click_pitch_scale);
}
