// SPDX-License-Identifier: MIT
#include "board/history.h"

// Keeps one list of slides split by done. Taking back and making again only move that split, while
// recording first cuts off everything past it. The returned slide still has to be played by the
// caller.
slide reversed(slide s)
{
    switch (s.way) {
    case slide_way::row_left:
        return {slide_way::row_right, s.line};
    case slide_way::row_right:
        return {slide_way::row_left, s.line};
    case slide_way::column_up:
        return {slide_way::column_down, s.line};
    case slide_way::column_down:
        break;
    }
    return {slide_way::column_up, s.line};
}

void clear_history(slide_history &h)
{
    h.steps.clear();
    h.done = 0;
}

void record_slide(slide_history &h, slide s)
{
    h.steps.resize(h.done);
    h.steps.push_back(s);
    h.done = h.steps.size();
}

std::optional<slide> take_back(slide_history &h)
{
    if (h.done == 0)
        return std::nullopt;
    --h.done;
    // With 3 steps done, this returns steps[2] reversed and leaves it stored for make_again().
    return reversed(h.steps[h.done]);
}

std::optional<slide> make_again(slide_history &h)
{
    if (h.done == h.steps.size())
        return std::nullopt;
    return h.steps[h.done++];
}
