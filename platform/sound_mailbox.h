// SPDX-License-Identifier: MIT
// What the game's thread and the sound output's thread share: each stream
// the game holds with what it wants of it, the clicks it asked for, the
// muting, and the lock and wake-up between the two threads. The game's
// thread writes here and returns at once; the output thread reads it at its
// next look.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound_file.h"
#include "platform/stream_timeline.h"

// What the game wants of a stream, under the output's lock.
struct sound_stream
{
    int channels = 0;
    sound_file_handle file;  // handed to the output thread at its first look
    stream_timeline timeline;
    float volume = 1.0f;
};

// One click, at a volume (0 .. 1, 1 the click at full) and a pitch (1 = as recorded).
struct click_request
{
    float volume, pitch;
};

struct sound_mailbox
{
    std::vector<std::weak_ptr<sound_stream>> streams;  // every stream the game opened, until let go
    std::vector<click_request> clicks;  // asked for since the output thread's last look
    bool muted = false;
    bool quit = false;
    bool poked = false;  // something changed since the output thread last looked
    bool click_changed = false;  // a new click sound waits in click_pcm
    std::vector<std::int16_t> click_pcm;
    int click_rate = 0;
};

struct sound_output
{
    std::mutex lock;               // guards box and every sound_stream's wanted state
    std::condition_variable wake;  // the game asked for something
    sound_mailbox box;             // what the game has asked for
    std::thread thread;            // opens, feeds and watches the device
};

// The one output, made at its first use and never destroyed: the game's
// static objects let go of their streams and stop the output at exit, in
// whatever order the linker has put the files.
sound_output &shared_output();

// Makes a change under the lock and wakes the output thread to hear it.
template <typename change>
void post_to_output(change c)
{
    {
        std::lock_guard<std::mutex> hold(shared_output().lock);
        c(shared_output().box);
        shared_output().box.poked = true;
    }
    shared_output().wake.notify_all();
}
