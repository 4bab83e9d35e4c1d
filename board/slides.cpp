// SPDX-License-Identifier: MIT
#include "board/slides.h"

#include "board/shifts.h"

// Runs slides and keeps level_history in step: a new slide is recorded after its animation, while
// undo and redo get theirs from the history.
slide_history level_history;

static void run_slide(slide s)
{
    // Set first, because the shifts take no argument and read it at each step.
    shift_line = s.line;
    switch (s.way) {
    case slide_way::row_left:
        shift_row_left();
        break;
    case slide_way::row_right:
        shift_row_right();
        break;
    case slide_way::column_up:
        shift_column_up();
        break;
    case slide_way::column_down:
        shift_column_down();
        break;
    }
}

void play_slide(slide s)
{
    run_slide(s);
    record_slide(level_history, s);
}

bool undo_slide()
{
    const std::optional<slide> back = take_back(level_history);
    // Not play_slide, which would record the undo as a new slide.
    if (back)
        run_slide(*back);
    return back.has_value();
}

bool redo_slide()
{
    const std::optional<slide> again = make_again(level_history);
    if (again)
        run_slide(*again);
    return again.has_value();
}
