// SPDX-License-Identifier: MIT
// The game's side of the sound output: owning, reference-counted handles to
// the output and to streamed music, and the five stream operations the game
// uses, under their usual names. Every operation on a null handle does
// nothing, so a missing file means silence; a missing or lost device is
// silence too, until it comes back.
#pragma once

#include <memory>

struct audio_output;
struct audio_stream;

using audio_output_handle = std::shared_ptr<audio_output>;
using stream_handle = std::shared_ptr<audio_stream>;

// The sound output, whether or not a device is there now: it opens the
// default device when it can. Quiet: nothing is printed either way.
audio_output_handle open_audio_output();

// The file opened as a stream on the output, its format (Ogg Vorbis or WAV)
// detected from the content; null when the output is null or the file
// cannot be decoded.
stream_handle open_stream_on(const audio_output_handle &device, const char *file);

void play(const stream_handle &s);   // start, or resume after stop; no-op while playing
void stop(const stream_handle &s);   // pause (fading out over a few ms), keeping the position
void rewind_stream(const stream_handle &s);  // back to the beginning, even after the end
void setRepeat(const stream_handle &s, bool repeat);
void setVolume(const stream_handle &s, float volume);  // 0.0 .. 1.0

// What a stream is doing now; a null stream is silent at position 0.
bool stream_playing(const stream_handle &s);
bool stream_repeats(const stream_handle &s);
float stream_volume(const stream_handle &s);
double stream_position(const stream_handle &s);  // seconds from the beginning
double stream_length(const stream_handle &s);    // seconds

// Silences the music and the click together, or lets them be heard again.
// The music goes on silently, so unmuting finds it where it would be; the
// setting outlives a reopened sound output.
void set_sound_muted(bool muted);
bool sound_muted();

// Every stream operation reports itself here first, null handles included,
// so that a run's music can be followed without a sound card. The handle is
// the caller's own (e.g. &s == &intro_track tells which track it is).
enum class stream_call { play, stop, rewind, set_repeat, set_volume };
using stream_observer = void (*)(const stream_handle &s, stream_call call, float value);
extern stream_observer on_stream_call;  // null for none
