// SPDX-License-Identifier: MIT
// Where a stream is, reckoned on the game's clock alone: a place in frames
// and the moment it was taken, moved on by the time gone since while the
// stream plays. Pure arithmetic, whether or not any device plays the stream,
// so a device that comes back finds the place it would have reached.
#pragma once

#include <chrono>

using timeline_clock = std::chrono::steady_clock;

struct stream_timeline
{
    int rate = 0;     // frames a second
    long frames = 0;  // the file's length
    bool playing = false, repeat = false;
    double anchor = 0;  // frames, at anchor_time when playing
    timeline_clock::time_point anchor_time;
    unsigned starts = 0;  // each play from a stop, and each rewind, starts it afresh
};

// A stream of `frames` frames at `rate`, stopped at its beginning.
stream_timeline timeline_at_start(int rate, long frames, timeline_clock::time_point now);

// Where the stream is now, in frames; a single play stops at its end and a
// repeating one goes round.
double timeline_frame(const stream_timeline &t, timeline_clock::time_point now);
// A single play has reached its end.
bool timeline_ran_out(const stream_timeline &t, timeline_clock::time_point now);
// Playing and not run out.
bool timeline_sounding(const stream_timeline &t, timeline_clock::time_point now);
double timeline_seconds(const stream_timeline &t, timeline_clock::time_point now);
double timeline_length_seconds(const stream_timeline &t);

// From where it is; nothing while it plays, nor at a single play's end.
void timeline_play(stream_timeline &t, timeline_clock::time_point now);
// Holds the place it has reached.
void timeline_pause(stream_timeline &t, timeline_clock::time_point now);
// Back to the beginning, playing on if it was playing.
void timeline_rewind(stream_timeline &t, timeline_clock::time_point now);
void timeline_set_repeat(stream_timeline &t, bool repeat, timeline_clock::time_point now);
