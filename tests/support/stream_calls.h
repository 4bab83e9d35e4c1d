// SPDX-License-Identifier: MIT
// Every stream operation the game makes, seen through the audio adapter's hook.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "resources/audio.h"

struct recorded_call
{
    const stream_handle *handle;
    stream_call call;
    float value;
};

extern std::vector<recorded_call> recorded_calls;

// Set on_stream_call to this to record into recorded_calls.
void record_stream_call(const stream_handle &s, stream_call call, float value);

// A stream call told by its track, with how many rests the game had made by
// then, for comparing whole sequences.
struct track_call
{
    int track;  // -1 the intro, 0..4 a group track, 5 the finale
    stream_call call;
    float value;
    std::size_t rests;
    bool operator==(const track_call &o) const
    {
        return track == o.track && call == o.call && value == o.value && rests == o.rests;
    }
};

std::ostream &operator<<(std::ostream &out, const track_call &c);

extern std::vector<track_call> track_calls;

// Set on_stream_call to this to record into track_calls.
void record_track_call(const stream_handle &s, stream_call call, float value);
