#include "support/stream_calls.h"

std::vector<recorded_call> recorded_calls;

void record_stream_call(const stream_handle &s, stream_call call, float value)
{
    recorded_calls.push_back({&s, call, value});
}
