// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "board/level_setup.h"
#include "board/patterns.h"
#include "board/shifts.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "support/board_model.h"
#include "support/headless.h"

namespace {

// Puts the four board shifts through the same tests by comparing pixels. Each test starts from the
// goal picture of level 25 and keeps a copy of the back buffer, then picks a line through the
// global shift_line and runs the shift. The result is held against the copy: one shift against a
// model of where each cell goes, a full turn against the unchanged board. The click test looks at
// the board in the middle of a shift, from a hook called when a sample plays, and therefore shares
// its state through globals.
struct shift_case
{
    const char *name;
    void (*run)();
    bool is_row;
    int step;     // +1 right or down, -1 left or up
    int repeats;  // shifts that bring the line back
    // Pixels the line has travelled when the click must sound, out of the 80 of a whole cell.
    int click_step;
};

const shift_case shift_cases[] = {
    {"row left", shift_row_left, true, -1, board_columns, 50},
    {"row right", shift_row_right, true, +1, board_columns, 40},
    {"column up", shift_column_up, false, -1, board_rows, 40},
    {"column down", shift_column_down, false, +1, board_rows, 40},
};

void PrintTo(const shift_case &c, std::ostream *os)
{
    *os << c.name;
}

class Shifts : public ::testing::TestWithParam<shift_case>
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        current_level = 25;
        draw_goal();
        // The copy covers the whole screen, not just the board, because the tests also check that
        // the surroundings stay untouched.
        before = create_bitmap(screen_width, screen_height);
        blit(back_buffer, before, 0, 0, 0, 0, screen_width, screen_height);
        speed_level = 0;
    }
    void TearDown() override
    {
        destroy_bitmap(before);
        // The level is a global that outlives the fixture, so it is put back for the tests that
        // follow.
        current_level = 1;
    }

    // Owned by the fixture: made anew in SetUp and destroyed in TearDown.
    BITMAP *before = nullptr;
};

TEST_P(Shifts, MovesTheLineByOneWholeCell)
{
    const shift_case &c = GetParam();
    const int line = c.is_row ? 3 : 6;
    // The shift functions take no arguments and read the line from this global, so it must be set
    // before the run.
    shift_line = line;
    c.run();
    // The model sends cells on the shifted line one step on, wrapping at the end, and leaves the
    // others in place, so the loop also catches a shift that disturbs a neighbouring line.
    const shift s{c.is_row ? axis::row : axis::column, line, c.step};
    for (int cell = 0; cell < cell_count; ++cell)
        EXPECT_TRUE(cell_holds(back_buffer, destination(cell, s), before, cell))
            << c.name << ": the tile of cell " << cell % board_columns << ", " << cell / board_columns;
    // The closing line repeats the line's first pixel line.
    for (int k = 0; k < cell_size; ++k) {
        if (c.is_row)
            ASSERT_EQ(getpixel(back_buffer, closing_column_x, cell_y(line) + k), getpixel(back_buffer, board_x, cell_y(line) + k));
        else
            ASSERT_EQ(getpixel(back_buffer, cell_x(line) + k, closing_row_y), getpixel(back_buffer, cell_x(line) + k, board_y));
    }
    // Nothing outside the board and its closing lines changed.
    BITMAP *b = back_buffer;
    // Four bands that overlap at the corners and together cover all that lies outside. The lower
    // and right ones begin one pixel past the closing lines, which a shift may change.
    EXPECT_TRUE(same_pixels(b, before, 0, 0, screen_width, board_y));
    EXPECT_TRUE(same_pixels(b, before, 0, closing_row_y + 1, screen_width, screen_height - closing_row_y - 1));
    EXPECT_TRUE(same_pixels(b, before, 0, 0, board_x, screen_height));
    EXPECT_TRUE(same_pixels(b, before, closing_column_x + 1, 0, screen_width - closing_column_x - 1, screen_height));
    // And the screen shows the result.
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, screen_width, screen_height));
}

TEST_P(Shifts, AFullTurnRestoresTheBoard)
{
    const shift_case &c = GetParam();
    shift_line = c.is_row ? 0 : 8;
    for (int n = 0; n < c.repeats; ++n)
        c.run();
    // The extra pixel each way takes in the closing column and row, which must come back as well.
    EXPECT_TRUE(same_pixels(back_buffer, before, board_x, board_y, board_width + 1, board_height + 1)) << c.name;
}

// How far (0..80 pixels) the test line has travelled, read off its pixels.
const shift_case *current_case;
BITMAP *reference;
std::vector<int> click_offsets;

int travelled()
{
    const shift_case &c = *current_case;
    for (int k = 0; k <= cell_size; ++k) {
        bool match = true;
        const int length = c.is_row ? board_width : board_height;
        for (int p = 0; p < length && match; p += 3) {
            // A remainder keeps the sign of its left side in C++: for p = 0, k = 50 and a step of
            // +1 it is -50, and adding the length turns that into length - 50. The second
            // remainder brings values that were not negative back into range.
            const int from = ((p - c.step * k) % length + length) % length;
            match = c.is_row ? getpixel(back_buffer, board_x + p, cell_y(1) + 37) == getpixel(reference, board_x + from, cell_y(1) + 37)
                             : getpixel(back_buffer, cell_x(1) + 37, board_y + p) == getpixel(reference, cell_x(1) + 37, board_y + from);
        }
        if (match)
            return k;
    }
    // No case has a click step of -1, so a picture that fits no offset fails the test.
    return -1;
}

// One voice per shift at every speed: at the slower ones several passes
// see the click's step before the next step is due.
TEST_P(Shifts, ClickSoundsOnceHalfwayThroughAtEverySpeed)
{
    const shift_case &c = GetParam();
    current_case = &c;
    shift_line = 1;
    // Runs while the shift is still under way, so the back buffer shows how far the line has come
    // at that moment.
    on_sample = [] { click_offsets.push_back(travelled()); };
    reference = create_bitmap(screen_width, screen_height);
    for (int speed : {0, speed_count - 1}) {
        speed_level = speed;
        // Copied again for each speed, because the run before has left the line one cell further
        // on.
        blit(back_buffer, reference, 0, 0, 0, 0, screen_width, screen_height);
        click_offsets.clear();
        sample_calls.clear();
        c.run();
        // An assertion, since the checks below read the first entry of both lists.
        ASSERT_EQ(sample_calls.size(), 1u) << c.name << " at speed " << speed + 1;
        EXPECT_FLOAT_EQ(sample_calls[0].volume, 1.0f);
        EXPECT_EQ(sample_calls[0].frequency, 1000);
        EXPECT_EQ(click_offsets[0], c.click_step) << c.name << " at speed " << speed + 1;
    }
    speed_level = 0;
    destroy_bitmap(reference);
}

INSTANTIATE_TEST_SUITE_P(EachShift, Shifts, ::testing::ValuesIn(shift_cases),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so "row
                             // left" becomes "row_left".
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

}  // namespace
