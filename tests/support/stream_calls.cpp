// SPDX-License-Identifier: MIT
#include "support/stream_calls.h"

#include "resources/music.h"
#include "support/headless.h"

// Two recorders for the audio hook, each appending to its own list, which nothing here empties.
// One keeps the handle's address; the other turns it into a track number and adds the count of
// pauses so far, which restarts with use_headless_stage().
std::vector<recorded_call> recorded_calls;

void record_stream_call(const stream_handle &s, stream_call call, float value)
{
    recorded_calls.push_back({&s, call, value});
}

std::ostream &operator<<(std::ostream &out, const track_call &c)
{
    return out << "{track " << c.track << ", call " << int(c.call) << ", " << c.value << ", rest " << c.rests << "}";
}

std::vector<track_call> track_calls;

void record_track_call(const stream_handle &s, stream_call call, float value)
{
    // Handles are told apart by address; one that matches neither a group track nor the finale
    // stays -1.
    int track = -1;
    for (int g = 0; g < group_count; ++g)
        if (&s == &group_tracks[g])
            track = g;
    if (&s == &finale_track)
        track = 5;
    track_calls.push_back({track, call, value, pause_calls.size()});
}
