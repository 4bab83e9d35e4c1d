// SPDX-License-Identifier: MIT
// Loudness and peak of interleaved float audio, the way broadcast meters
// measure it: K-weighted, gated, in LUFS (ITU-R BS.1770). Shared by the
// music generator, which levels the tracks with it, and by the tests that
// check the tracks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

// One second-order filter section, run in direct form I.
struct biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting curve: a high shelf for the head, a high pass for the
// ear's deafness to rumble, set up for any sample rate.
inline biquad head_shelf(double rate)
{
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(M_PI * f0 / rate);
    double vh = std::pow(10.0, gain_db / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

inline biquad rumble_cut(double rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(M_PI * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

inline double lufs_of_power(double power)
{
    return -0.691 + 10.0 * std::log10(power);
}

// Integrated loudness in LUFS; -inf for silence. Front channels only, each
// weighted 1, so mono and stereo both fit.
inline double integrated(const float *samples, std::size_t frames, int channels, int rate)
{
    constexpr double block_seconds = 0.4;
    constexpr int steps_per_block = 4;  // blocks overlap by 75 %
    constexpr double absolute_gate = -70.0;
    constexpr double relative_gate = -10.0;

    std::size_t step = static_cast<std::size_t>(rate * block_seconds / steps_per_block);
    std::size_t steps = frames / step;
    std::vector<double> step_power(steps, 0.0);
    for (int c = 0; c < channels; ++c) {
        biquad shelf = head_shelf(rate), cut = rumble_cut(rate);
        for (std::size_t i = 0; i < steps * step; ++i) {
            double y = cut.run(shelf.run(samples[i * channels + c]));
            step_power[i / step] += y * y;
        }
    }
    std::vector<double> blocks;
    for (std::size_t s = 0; s + steps_per_block <= steps; ++s) {
        double sum = 0.0;
        for (int k = 0; k < steps_per_block; ++k)
            sum += step_power[s + k];
        blocks.push_back(sum / (step * steps_per_block));
    }
    auto gated_mean = [&](double gate) {
        double sum = 0.0;
        std::size_t n = 0;
        for (double p : blocks)
            if (p > 0.0 && lufs_of_power(p) > gate) {
                sum += p;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    double first = gated_mean(absolute_gate);
    if (first <= 0.0)
        return -INFINITY;
    return lufs_of_power(gated_mean(std::max(absolute_gate, lufs_of_power(first) + relative_gate)));
}

// The largest sample magnitude in dB below full scale (0 dBFS = 1.0).
inline double peak_dbfs(const float *samples, std::size_t count)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return 20.0 * std::log10(peak);
}

}  // namespace loudness
