// SPDX-License-Identifier: MIT
// A music stream played on one OpenAL source, for the output thread alone:
// decoded a quarter second at a time into a short queue of buffers, faded in
// when it starts mid-track, and faded out in its own samples when it stops,
// faster than the library could change its gain.
#pragma once

#include <AL/al.h>

#include <chrono>
#include <memory>

#include "platform/sound_file.h"

struct sound_stream;

constexpr int queued_buffers = 4;
// The longest a stopping voice's fade may take before its source is cut.
constexpr std::chrono::milliseconds wind_down_limit{200};

struct stream_voice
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
    std::chrono::steady_clock::time_point wind_down_since;
};

// What the game wants of a voice now: its stream's state, taken under the
// output's lock. `exists` is false once the game has let the stream go.
struct voice_request
{
    bool exists = false, play = false, ran_out = false, repeat = false;
    float volume = 0;
    unsigned starts = 0;  // a new count starts the voice afresh
    long frame = 0;       // where the stream is
};

// Starts, feeds, or fades the voice out, as the request has it.
void play_voice(stream_voice &v, const voice_request &w);
// Fades the voice out; called again, stops its source once the fade has played.
void wind_down(stream_voice &v);
// Lets go of the voice's source and buffers, as when the device goes.
void drop_voice_objects(stream_voice &v);
