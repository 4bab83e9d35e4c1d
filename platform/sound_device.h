// SPDX-License-Identifier: MIT
// The sound output: one OpenAL device, opened, watched and reopened on a
// thread of its own, so that the game never waits on the sound system. When
// the output goes away (a sound server stopping, a headset pulled) the
// thread closes the device and tries again about once a second; once it is
// back, the click works again and every stream that the game has playing
// resumes where it would be by now. Without any device the game is silent.
//
// Every function here is for the game's thread and returns at once: it
// records what the game wants, and the output thread makes it so.
#pragma once

#include <memory>

struct sound_stream;
using sound_stream_handle = std::shared_ptr<sound_stream>;

// Opens the device if there is one and starts the output thread.
void start_sound_output();
// Stops the thread and closes the device, once what still sounds has faded
// out and reached the speaker: the game's end is no cut.
void stop_sound_output();

// A music file streamed to the output: decoded while it plays, a second
// at a time. Null when the file cannot be decoded.
sound_stream_handle open_sound_stream(const char *file);

// A stream's position runs on the game's clock, whether or not a device is
// there to hear it: it is where the stream would be.
void play_sound_stream(sound_stream &s);    // from where it is; nothing at its end
void pause_sound_stream(sound_stream &s);   // fades out over 5 ms, keeping the position
void rewind_sound_stream(sound_stream &s);  // back to the beginning, playing or not
void set_sound_stream_repeat(sound_stream &s, bool repeat);
void set_sound_stream_volume(sound_stream &s, float volume);  // 0.0 .. 1.0

bool sound_stream_playing(const sound_stream &s);  // false once a single play ran out
bool sound_stream_repeats(const sound_stream &s);
float sound_stream_volume(const sound_stream &s);
double sound_stream_position(const sound_stream &s);  // seconds
double sound_stream_length(const sound_stream &s);    // seconds

// The click: one short sound, held whole on the device; every play is one
// voice of its own, at a volume (0 .. 1, 1 the click at full, a little
// quieter than recorded to leave the music room) and a pitch (1 = as
// recorded). Silent when the file did not load.
bool load_click_sound(const char *file);
void play_click_sound(float volume, float pitch);

// Everything silent, the streams going on; kept across a reopened device.
void set_output_muted(bool muted);
bool output_muted();
