// SPDX-License-Identifier: MIT
#include "platform/stream_voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double buffer_seconds = 0.25;  // four make a second: load on the machine never starves it
// A stop's fade out, or a start's in mid-track, as short as the files' own edges.
constexpr double edge_fade_seconds = 0.005;
constexpr int stop_fade_tries = 3;  // reads of the source's place before the fade is queued anyway

ALenum format_of(int channels)
{
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Up to `frames` frames from the file's current place into `pcm`, going
// round to its start when the stream repeats; the frames read.
long read_frames(stream_voice &v, std::vector<std::int16_t> &pcm, long frames)
{
    pcm.resize(static_cast<std::size_t>(frames) * v.channels);
    long got = 0;
    bool looped = false;  // a file that gives nothing even from its start ends the loop
    while (got < frames) {
        const long n = read_sound_frames(*v.file, pcm.data() + got * v.channels, frames - got);
        got += n;
        if (n > 0) {
            looped = false;
            continue;
        }
        if (!v.repeat || looped)
            break;
        seek_sound_frame(*v.file, 0);
        looped = true;
    }
    return got;
}

void put_in_buffer(const stream_voice &v, ALuint buffer, const std::vector<std::int16_t> &pcm, long frames)
{
    alBufferData(buffer, format_of(v.channels), pcm.data(), static_cast<ALsizei>(frames * v.channels * sound_sample_bytes), v.rate);
}

long edge_frames(const stream_voice &v)
{
    return std::max(1L, std::lround(edge_fade_seconds * v.rate));
}

// Scales the first `frames` frames of `pcm` by a straight ramp: up from
// silence, or down to it.
void ramp(const stream_voice &v, std::vector<std::int16_t> &pcm, long frames, bool up)
{
    for (long f = 0; f < frames; ++f) {
        const double gain = static_cast<double>(up ? f : frames - 1 - f) / frames;
        for (int c = 0; c < v.channels; ++c) {
            std::int16_t &s = pcm[static_cast<std::size_t>(f * v.channels + c)];
            s = static_cast<std::int16_t>(std::lround(s * gain));
        }
    }
}

// Decodes into one buffer: up to a quarter second, faded in when it starts
// mid-track. False when nothing was left to decode.
bool fill(stream_voice &v, ALuint buffer, bool fade_in = false)
{
    std::vector<std::int16_t> pcm;
    const long frames = static_cast<long>(buffer_seconds * v.rate);
    const long got = read_frames(v, pcm, frames);
    if (got == 0) {
        v.file_done = true;
        return false;
    }
    if (got < frames && !v.repeat)
        v.file_done = true;
    if (fade_in)
        ramp(v, pcm, std::min(got, edge_frames(v)), true);
    put_in_buffer(v, buffer, pcm, got);
    v.queue_frames += got;
    return true;
}

void make_voice_objects(stream_voice &v)
{
    if (v.source)
        return;
    alGenSources(1, &v.source);
    alGenBuffers(queued_buffers, v.buffers);
    alGenBuffers(1, &v.fade_buffer);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    v.gain = -1;
}

void empty_queue(stream_voice &v)
{
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.queue_frames = 0;
}

void set_gain(stream_voice &v, float gain)
{
    if (gain != v.gain)
        alSourcef(v.source, AL_GAIN, gain);
    v.gain = gain;
}

// From `frame`: a start anywhere but the file's own beginning, which rises
// from silence, fades in. That is a resume, a return of the device, or a
// play that the output took up a few milliseconds late.
void start_voice(stream_voice &v, long frame, float volume)
{
    make_voice_objects(v);
    empty_queue(v);
    seek_sound_frame(*v.file, frame);
    v.queue_from = frame;
    v.file_done = false;
    int queued = 0;
    while (queued < queued_buffers && fill(v, v.buffers[queued], queued == 0 && frame > 0))
        ++queued;
    set_gain(v, volume);
    if (queued == 0) {
        v.state = stream_voice::silent;
        return;
    }
    alSourceQueueBuffers(v.source, queued, v.buffers);
    alSourcePlay(v.source);
    v.state = stream_voice::sounding;
}

ALint sample_offset(const stream_voice &v)
{
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

ALint source_state(const stream_voice &v)
{
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state;
}

long file_frames(const stream_voice &v)
{
    return sound_file_frames(*v.file);
}

// The source has played `buffer` and let it go: the queue starts after it.
void forget_played(stream_voice &v, ALuint buffer)
{
    ALint bytes = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    const long frames = bytes / (v.channels * sound_sample_bytes);
    v.queue_frames -= frames;
    v.queue_from += frames;
    if (file_frames(v) > 0)
        v.queue_from %= file_frames(v);
}

// Puts the buffers the source has played back at the end of its queue.
void refill(stream_voice &v)
{
    ALint done = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &done);
    while (done-- > 0 && !v.file_done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        forget_played(v, b);
        if (fill(v, b))
            alSourceQueueBuffers(v.source, 1, &b);
    }
    // Starved (the machine stalled us for a second): play on from what is queued.
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (source_state(v) != AL_PLAYING) {
        if (queued > 0 && !v.file_done)
            alSourcePlay(v.source);
        else if (v.file_done && source_state(v) == AL_STOPPED)
            v.state = stream_voice::silent;
    }
}

// The source's next few milliseconds, from `offset` in its queue, read
// again from the file and faded to silence.
long read_fade_out(stream_voice &v, long offset, std::vector<std::int16_t> &pcm)
{
    long frame = v.queue_from + offset;
    if (v.repeat && file_frames(v) > 0)
        frame %= file_frames(v);
    seek_sound_frame(*v.file, std::min(frame, file_frames(v)));
    const long frames = edge_frames(v);
    const long got = read_frames(v, pcm, frames);
    std::fill(pcm.begin() + got * v.channels, pcm.end(), 0);
    ramp(v, pcm, frames, false);
    return frames;
}

// The game stopped the stream. The library would spread a change of gain
// over one mixing request, whose length the sound server sets (20 ms and
// more), so the fade goes into the samples instead: what the source was
// about to play, faded over a few milliseconds, is queued behind the rest
// and the source jumps to it, at the same mixing request a gain change
// would be heard in. The source moves on only while it mixes, so the fade
// is made again if it moved meanwhile; the window left, from the last look
// to the jump, is two calls long, microseconds in a request of ten
// milliseconds or more. False when the source was not playing or the jump
// was refused.
bool queue_stop_fade(stream_voice &v)
{
    std::vector<std::int16_t> pcm;
    alGetError();
    for (int tries = 0; tries < stop_fade_tries; ++tries) {
        const ALint offset = sample_offset(v);
        if (source_state(v) != AL_PLAYING || offset >= v.queue_frames)
            return false;
        const long frames = read_fade_out(v, offset, pcm);
        put_in_buffer(v, v.fade_buffer, pcm, frames);
        if (sample_offset(v) != offset && tries + 1 < stop_fade_tries)
            continue;
        alSourceQueueBuffers(v.source, 1, &v.fade_buffer);
        alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(v.queue_frames));
        v.queue_frames += frames;
        return alGetError() == AL_NO_ERROR;
    }
    return false;
}

}  // namespace

void drop_voice_objects(stream_voice &v)
{
    if (!v.source)
        return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    alDeleteBuffers(queued_buffers, v.buffers);
    alDeleteBuffers(1, &v.fade_buffer);
    v.source = 0;
    v.state = stream_voice::silent;
}

// Fades the stream out and stops its source once the fade has played.
void wind_down(stream_voice &v)
{
    if (v.state == stream_voice::sounding) {
        if (queue_stop_fade(v)) {
            v.state = stream_voice::winding_down;
            v.wind_down_since = std::chrono::steady_clock::now();
            return;
        }
    } else if (source_state(v) == AL_PLAYING &&
               std::chrono::steady_clock::now() - v.wind_down_since <= wind_down_limit) {
        return;
    }
    empty_queue(v);
    v.state = stream_voice::silent;
}

// A voice whose stream the game has let go fades out like a stopped one.
void play_voice(stream_voice &v, const voice_request &w)
{
    if (!w.exists) {
        if (v.state != stream_voice::silent)
            wind_down(v);
        return;
    }
    v.repeat = w.repeat;
    if (w.play && !w.ran_out && (v.state != stream_voice::sounding || v.starts != w.starts)) {
        v.starts = w.starts;
        start_voice(v, w.frame, w.volume);
    } else if (w.play && v.state == stream_voice::sounding) {
        set_gain(v, w.volume);
        refill(v);
    } else if (!w.play && v.state != stream_voice::silent) {
        set_gain(v, w.volume);
        wind_down(v);
    }
}
