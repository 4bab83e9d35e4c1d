// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "board/level_setup.h"
#include "board/patterns.h"
#include "board/pointer.h"
#include "board/shifts.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "support/board_model.h"
#include "support/headless.h"

namespace {

// Feeds scripted mouse positions through the polling and drag code and checks the board, the
// gesture state and the screen afterwards. Each pass sets the global mouse variables, polls them
// and then runs the drag handler, as one turn of a game loop would. The table cases compare the
// resulting board with a model that applies the expected moves to the starting board. The later
// tests look directly at the press position, direction flags, hover zones and presented pixels.
// All of this state is global, so the fixture resets it around each test.
struct pass
{
    int x, y, b;
};

// One script of passes and the moves it should cause, in order. A move's number is the line under
// the pointer, counted from 0: y 300 is row (300 - 160) / 80 = 1 and x 300 is column (300 - 40) /
// 80 = 3. An empty move list means the board must stay as it was.
struct gesture_case
{
    // Also becomes the test's name, so it must be unique in the table once its spaces and
    // apostrophes are replaced.
    const char *name;
    std::vector<pass> passes;
    std::vector<move> moves;  // what the board should have gone through
};

using mk = line_move;

// Row of pointer y 161..559 and column of pointer x 41..759, by 80s.
const gesture_case gesture_cases[] = {
    {"fifteen pixels is not a drag", {{200, 300, 1}, {215, 300, 1}, {185, 300, 1}, {200, 285, 1}, {200, 315, 1}}, {}},
    {"sixteen pixels right", {{200, 300, 1}, {216, 300, 1}}, {{mk::row_right, 1}}},
    {"sixteen pixels left", {{200, 300, 1}, {184, 300, 1}}, {{mk::row_left, 1}}},
    {"sixteen pixels up", {{300, 400, 1}, {300, 384, 1}}, {{mk::column_up, 3}}},
    {"sixteen pixels down", {{300, 200, 1}, {300, 216, 1}}, {{mk::column_down, 3}}},
    {"deviation of fourteen still counts", {{200, 300, 1}, {216, 314, 1}, {400, 300, 0}, {300, 200, 1}, {286, 216, 1}},
     {{mk::row_right, 1}, {mk::column_down, 3}}},
    {"deviation of fifteen does not", {{200, 300, 1}, {216, 315, 1}, {200, 285, 1}, {185, 300, 1}, {215, 316, 1}}, {}},
    {"row edges by y", {{100, 230, 1}, {116, 239, 1}, {0, 0, 0}, {100, 235, 1}, {116, 240, 1}, {0, 0, 0}, {700, 550, 1}, {684, 559, 1}},
     {{mk::row_right, 0}, {mk::row_right, 1}, {mk::row_left, 4}}},
    {"column edges by x", {{119, 300, 1}, {119, 316, 1}, {0, 0, 0}, {120, 300, 1}, {120, 284, 1}, {0, 0, 0}, {759, 300, 1}, {759, 316, 1}},
     {{mk::column_down, 0}, {mk::column_up, 1}, {mk::column_down, 8}}},
    {"press on the board's first column starts nothing", {{40, 300, 1}, {60, 300, 1}, {75, 300, 1}, {76, 300, 1}},
     {{mk::row_right, 1}}},
    {"press on the board's first row starts nothing", {{300, 160, 1}, {300, 170, 1}, {300, 185, 1}, {300, 186, 1}},
     {{mk::column_down, 3}}},
    {"right button takes no press", {{200, 300, 2}, {240, 300, 2}, {280, 300, 2}}, {}},
    {"both buttons take no press", {{200, 300, 3}, {240, 300, 3}}, {}},
    {"other buttons pause a held drag", {{200, 300, 1}, {216, 300, 1}, {230, 300, 3}, {240, 300, 2}, {240, 300, 1}},
     {{mk::row_right, 1}, {mk::row_right, 1}}},
    {"leaving the board pauses a held drag", {{200, 300, 1}, {216, 300, 1}, {216, 100, 1}, {216, 300, 1}},
     {{mk::row_right, 1}, {mk::row_right, 1}}},
    {"held drag shifts whichever row it is over", {{200, 300, 1}, {216, 300, 1}, {216, 410, 1}},
     {{mk::row_right, 1}, {mk::row_right, 3}}},
    {"back to the press point keeps the direction", {{200, 300, 1}, {216, 300, 1}, {200, 300, 1}},
     {{mk::row_right, 1}, {mk::row_right, 1}}},
    {"both directions fire left then right", {{400, 300, 1}, {416, 300, 1}, {383, 300, 1}},
     {{mk::row_right, 1}, {mk::row_left, 1}, {mk::row_right, 1}}},
    {"release keeps the flags but they cannot act", {{200, 300, 1}, {216, 300, 1}, {216, 300, 0}, {300, 400, 0}}, {{mk::row_right, 1}}},
    {"a new press clears the flags", {{200, 300, 1}, {216, 300, 1}, {216, 300, 0}, {500, 400, 1}, {505, 400, 1}},
     {{mk::row_right, 1}}},
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const gesture_case &c, std::ostream *os)
{
    *os << c.name;
}

class Gestures : public ::testing::TestWithParam<gesture_case>
{
protected:
    // The order matters: the stage comes first, the background and goal are drawn into
    // back_buffer, and only then is the goal's thumbnail blacked out.
    void SetUp() override
    {
        use_headless_stage();
        blit(background, back_buffer, 0, 0, 0, 0, screen_width, screen_height);
        current_level = 25;
        draw_goal();
        // A goal that matches nothing keeps the board unsolved whatever happens.
        rectfill(back_buffer, thumb_x, thumb_y, thumb_x + thumb_width, thumb_y + thumb_height, 0);
        // A count equal to cell_count would make the drag handler ignore every pass, so each test
        // starts from zero with no gesture under way.
        matched_count = 0;
        reset_gesture();
        mouse_snapshot = {0, 0, 0};
        speed_level = 0;
    }
    // The mouse variables and the level are globals that outlive the fixture, so a held button
    // would otherwise leak into the next test.
    void TearDown() override
    {
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = 0;
        current_level = 1;
    }
};

// Polling comes before the drag handler so that mouse_snapshot and the hover zone already belong
// to this pass when the handler runs.
void run_pass(const pass &p)
{
    mouse_x = p.x;
    mouse_y = p.y;
    mouse_b = p.b;
    game::poll_mouse();
    handle_board_drag();
}

TEST_P(Gestures, DragsShiftTheRightLines)
{
    const gesture_case &c = GetParam();
    // The model starts from the board as it stands before the first pass, so it has to be read
    // before any pass runs.
    board_colours expected = read_board();
    for (const move &m : c.moves)
        expected = apply_move(expected, m);
    for (const pass &p : c.passes)
        run_pass(p);
    EXPECT_EQ(read_board(), expected) << c.name;
}

// GoogleTest takes only letters, digits and underscores in these names. Spaces and apostrophes are
// the characters replaced here, so a case name with other punctuation needs another replacement.
INSTANTIATE_TEST_SUITE_P(Table, Gestures, ::testing::ValuesIn(gesture_cases), [](const auto &info) {
    std::string n = info.param.name;
    for (char &ch : n)
        if (ch == ' ' || ch == '\'')
            ch = '_';
    return n;
});

// Reuses the set-up of Gestures for plain TEST_F tests. They carry no parameter, so they must not
// call GetParam.
class GestureState : public Gestures
{
};

TEST_F(GestureState, PressTrackingAndFlags)
{
    run_pass({200, 300, 1});
    EXPECT_TRUE(press_active);
    EXPECT_EQ(press_x, 200);
    EXPECT_EQ(press_y, 300);
    // 216 - 200 = 16 pixels, the smallest distance that sets a direction flag.
    run_pass({216, 300, 1});
    EXPECT_TRUE(drag_right);
    run_pass({216, 300, 0});
    EXPECT_FALSE(press_active);
    EXPECT_TRUE(drag_right);  // flags outlive the release
    run_pass({100, 500, 1});
    EXPECT_TRUE(press_active);
    EXPECT_EQ(press_x, 100);
    EXPECT_FALSE(drag_right);
}

TEST_F(GestureState, HoverZonesAndTheirEdges)
{
    struct row { int x, y; pointer_zone zone; };
    // The zones include their edges: the board spans 41..759 by 161..559, the close button
    // 758..781 by 19..40 and the speed button 25..51 by 54..76. The rows take opposite corners of
    // each and points one pixel outside each side.
    const row rows[] = {
        {41, 161, zone_board}, {759, 559, zone_board}, {40, 300, zone_none}, {300, 160, zone_none},
        {760, 300, zone_none}, {300, 560, zone_none}, {758, 19, zone_close}, {781, 40, zone_close},
        {757, 30, zone_none}, {770, 18, zone_none}, {782, 30, zone_none}, {770, 41, zone_none},
        {25, 54, zone_speed}, {51, 76, zone_speed}, {24, 60, zone_none}, {30, 53, zone_none}, {52, 60, zone_none},
        {30, 77, zone_none},
    };
    for (const row &r : rows) {
        mouse_x = r.x;
        mouse_y = r.y;
        game::poll_mouse();
        EXPECT_EQ(hover_zone, r.zone) << r.x << ", " << r.y;
        EXPECT_EQ(mouse_snapshot.x, r.x);
        EXPECT_EQ(mouse_snapshot.y, r.y);
    }
}

TEST_F(GestureState, SolvedBoardTakesNoGesture)
{
    matched_count = cell_count;
    const board_colours before = read_board();
    // Blanking the screen lets the pixel check at the end tell whether anything was presented. The
    // 30-pixel drag would shift row 1 on an unsolved board.
    clear_to_color(screen, 0);
    run_pass({200, 300, 1});
    run_pass({230, 300, 1});
    EXPECT_EQ(read_board(), before);
    EXPECT_EQ(matched_count, cell_count);
    EXPECT_EQ(getpixel(screen, 400, 300), 0);  // nothing presented
}

// Every held pass on the board counts and presents, moved or not.
TEST_F(GestureState, HeldPassCountsAndPresents)
{
    // The blank screen differs from back_buffer, so equality afterwards shows that even a first
    // press, which shifts nothing, presents the frame. The count stays 0 because the blacked-out
    // goal matches no cell.
    clear_to_color(screen, 0);
    run_pass({200, 300, 1});
    EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, screen_width, screen_height));
    EXPECT_EQ(matched_count, 0);
}

}  // namespace
