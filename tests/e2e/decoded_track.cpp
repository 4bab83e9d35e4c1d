// SPDX-License-Identifier: MIT
#include "decoded_track.h"

#include <cstdint>
#include <vector>

#include "platform/sound_file.h"

// Decodes a whole data file into a track with its rate, channel count and full-scale samples. The
// buffer is sized by the frame count the file reports and then cut to the frames really read, so a
// short read leaves no silent tail.
testing::AssertionResult decode(const std::string &file, sound &track)
{
    sound_file_handle in = open_sound_file(data_path(file).c_str());
    if (!in)
        return testing::AssertionFailure() << data_path(file) << " could not be decoded";
    track.rate = sound_file_rate(*in);
    track.channels = sound_file_channels(*in);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(sound_file_frames(*in)) * track.channels);
    pcm.resize(static_cast<std::size_t>(read_sound_frames(*in, pcm.data(), sound_file_frames(*in))) *
               track.channels);
    track.samples = full_scale(pcm);
    return testing::AssertionSuccess();
}
