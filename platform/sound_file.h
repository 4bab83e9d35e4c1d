// SPDX-License-Identifier: MIT
// A sound file read as 16-bit interleaved samples while it plays: Ogg Vorbis
// or PCM WAV, told apart by their contents, never by the file's name.
#pragma once

#include <cstdint>
#include <memory>

struct sound_file;

// Bytes in one sample: 16-bit throughout.
constexpr int sound_sample_bytes = sizeof(std::int16_t);

struct sound_file_closer
{
    void operator()(sound_file *f) const;
};
using sound_file_handle = std::unique_ptr<sound_file, sound_file_closer>;

// Null when the file is missing or neither format.
sound_file_handle open_sound_file(const char *path);

int sound_file_rate(const sound_file &f);
int sound_file_channels(const sound_file &f);  // 1 or 2
long sound_file_frames(const sound_file &f);

// Up to `frames` frames from the current place into `out`; fewer only at
// the end, 0 there.
long read_sound_frames(sound_file &f, std::int16_t *out, long frames);

// The next read starts at `frame` (0 .. the length).
void seek_sound_frame(sound_file &f, long frame);
