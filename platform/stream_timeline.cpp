// SPDX-License-Identifier: MIT
#include "platform/stream_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// Fractional frames since the anchor: half a second at rate 44100 gives 22050.
double elapsed_frames(const stream_timeline &t, timeline_clock::time_point now)
{
    return std::chrono::duration<double>(now - t.anchor_time).count() * t.rate;
}

// From now on the place is reckoned from here.
void re_anchor(stream_timeline &t, timeline_clock::time_point now)
{
    // The place must be taken before anchor_time moves, or the time played since the old anchor
    // would be lost.
    t.anchor = timeline_frame(t, now);
    t.anchor_time = now;
}

}  // namespace

stream_timeline timeline_at_start(int rate, long frames, timeline_clock::time_point now)
{
    stream_timeline t;
    t.rate = rate;
    t.frames = frames;
    t.anchor_time = now;
    return t;
}

double timeline_frame(const stream_timeline &t, timeline_clock::time_point now)
{
    // A stopped stream's anchor is its place, whatever the time; the length test also keeps a zero
    // divisor from fmod.
    if (!t.playing || t.frames <= 0)
        return t.anchor;
    const double p = t.anchor + elapsed_frames(t, now);
    // With 1000 frames, a reckoned 2300 is frame 300 when repeating and 1000 in a single play.
    if (t.repeat)
        return std::fmod(p, static_cast<double>(t.frames));
    return std::min(p, static_cast<double>(t.frames));
}

bool timeline_ran_out(const stream_timeline &t, timeline_clock::time_point now)
{
    return t.playing && !t.repeat && timeline_frame(t, now) >= t.frames;
}

bool timeline_sounding(const stream_timeline &t, timeline_clock::time_point now)
{
    return t.playing && !timeline_ran_out(t, now);
}

double timeline_seconds(const stream_timeline &t, timeline_clock::time_point now)
{
    return t.rate > 0 ? timeline_frame(t, now) / t.rate : 0.0;
}

double timeline_length_seconds(const stream_timeline &t)
{
    return t.rate > 0 ? static_cast<double>(t.frames) / t.rate : 0.0;
}

void timeline_play(stream_timeline &t, timeline_clock::time_point now)
{
    // A single play that ran out still has playing set, so it passes this test; the end check
    // below then turns it away without a new start.
    if (t.playing && !timeline_ran_out(t, now))
        return;
    re_anchor(t, now);
    if (!t.repeat && t.anchor >= t.frames)
        return;
    t.playing = true;
    ++t.starts;
}

void timeline_pause(stream_timeline &t, timeline_clock::time_point now)
{
    re_anchor(t, now);
    t.playing = false;
}

void timeline_rewind(stream_timeline &t, timeline_clock::time_point now)
{
    // Asked before the anchor moves: afterwards a play that had run out would seem to be sounding.
    // Such a stream rewinds to a stop.
    const bool was_playing = timeline_sounding(t, now);
    t.anchor = 0;
    t.anchor_time = now;
    t.playing = was_playing;
    ++t.starts;
}

void timeline_set_repeat(stream_timeline &t, bool repeat, timeline_clock::time_point now)
{
    // Settles the place under the old rule first: a single play of 1000 frames, reckoned at 1500,
    // is held at 1000 and doesn't jump to 500 when repeat comes on.
    re_anchor(t, now);
    t.repeat = repeat;
}
