// SPDX-License-Identifier: MIT
// Music streams, the click sample and their life around main.
#pragma once

#include "resources/audio.h"
#include "resources/levels.h"

// Whether the click sound loaded; without it every click is silent.
extern bool click_loaded;

extern audio_output_handle audio_device;
extern stream_handle intro_track;
extern stream_handle group_tracks[group_count];
extern stream_handle finale_track;

// 0 until the first level start has faded the intro out.
extern int intro_track_done;

// The music file opened as a stream on audio_device, or null.
stream_handle open_stream(const char *file);

// The group track of level L (1..25).
stream_handle &group_track_of(int level);

// Starts the solved level's group track, looping at 0.9.
void start_group_track();

// The click at a volume (0 .. 1, 1 the click at full) and a relative
// frequency (1000 = unchanged), centred; one voice each call.
constexpr float click_volume_full = 1.0f;
constexpr float click_volume_speed = 155.0f / 255.0f;  // the speed button's, a little over half
constexpr int click_pitch_normal = 1000;
constexpr int click_pitch_speed = 1500;
void play_click(float volume, int frequency);

// Every click reports itself here first, loaded or not, so that a run's
// clicks can be followed without a sound card.
using click_observer = void (*)(float volume, int frequency);
extern click_observer on_click;  // null for none
