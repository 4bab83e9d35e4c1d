// SPDX-License-Identifier: MIT
// The slides made in a level, for taking them back and making them again.
// Pure bookkeeping: nothing here draws or reads input.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

enum class slide_way
{
    row_left,
    row_right,
    column_up,
    column_down
};

struct slide
{
    slide_way way;
    int line;  // the row (0..4) or column (0..8)
    bool operator==(const slide &) const = default;
};

// The slide that puts a line back where `s` took it from.
slide reversed(slide s);

struct slide_history
{
    std::vector<slide> steps;
    std::size_t done = 0;  // steps[0 .. done) are on the board; the rest can be redone
};

void clear_history(slide_history &h);
// A new slide: the steps that could have been redone are gone.
void record_slide(slide_history &h, slide s);
// The slide that takes the last one back, or nothing at the level's start.
std::optional<slide> take_back(slide_history &h);
// The slide taken back most recently, to be made again, or nothing.
std::optional<slide> make_again(slide_history &h);
