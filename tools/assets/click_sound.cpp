// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "art.h"
#include "assets.h"

// A short wooden click: two damped modes of a struck tile over a brief
// noise transient, faded in over a few samples so it starts without a pop.
std::vector<short> synthesize_click(int rate)
{
    const double length = 0.045;
    const int n = int(rate * length);
    std::vector<short> out(size_t(n), 0);
    random_stream rnd{0x636C69636Bull};
    double noise_lp = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double body = 0.55 * std::exp(-t / 0.0065) * std::sin(2 * M_PI * 1280 * t) +
                      0.30 * std::exp(-t / 0.0030) * std::sin(2 * M_PI * 3150 * t + 0.7) +
                      0.20 * std::exp(-t / 0.0100) * std::sin(2 * M_PI * 210 * t);
        noise_lp += 0.35 * (next_between(rnd, -1, 1) - noise_lp);
        double transient = 0.45 * std::exp(-t / 0.0012) * noise_lp;
        double attack = std::min(1.0, t / 0.0003);
        double release = std::min(1.0, (length - t) / 0.006);
        double v = (body + transient) * attack * release;
        out[size_t(i)] = short(std::lround(std::clamp(v, -1.0, 1.0) * 0.7 * 32767));
    }
    return out;
}
