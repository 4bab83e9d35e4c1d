// Every stream operation the game makes, seen through the audio adapter's hook.
#pragma once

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
