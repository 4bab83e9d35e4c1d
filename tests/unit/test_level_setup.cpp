// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

#include "platform/graphics.h"
#include "platform/presenter.h"
#include "board/level_setup.h"
#include "board/patterns.h"
#include "support/board_model.h"
#include "support/headless.h"

namespace {

// Draws a level's goal, shuffles and deals its tiles and counts the cells that match, judging each
// step by pixels read back from back_buffer and screen. The tests that deal follow one order: set
// current_level, draw_goal, shuffle_and_deal, then count_matches where the count matters. Each
// step builds on what the previous one left in the shared bitmaps and in level_patterns. The
// shuffle reorders the current level's pattern in place, so the fixture saves the whole table
// before each test and writes it back afterwards.
class LevelSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        blit(background, back_buffer, 0, 0, 0, 0, screen_width, screen_height);
        std::copy(&level_patterns[0][0], &level_patterns[0][0] + level_count * cell_count, &saved[0][0]);
        current_level = 1;
    }
    void TearDown() override
    {
        // Tests shuffle or overwrite rows through current_pattern(); without this copy a later
        // test would start from a changed level.
        std::copy(&saved[0][0], &saved[0][0] + level_count * cell_count, &level_patterns[0][0]);
        current_level = 1;
    }
    int saved[level_count][cell_count];
};

// Reads the expected colour of tile v from the sheet, half a cell in from its corner both ways,
// for comparison with a colour sampled from the board.
int tile_centre_colour(int v)
{
    return getpixel(sprite_sheet, tile_region(v).x + cell_size / 2, tile_region(v).y + cell_size / 2);
}

TEST_F(LevelSetup, GoalBoardAndThumbnailShowTheLevel)
{
    // Levels count from 1 and table rows from 0, so level 25 is row 24 below.
    current_level = 25;
    draw_goal();
    const board_colours board = read_board(), goal = read_goal();
    for (int p = 0; p < cell_count; ++p) {
        EXPECT_EQ(board[p], tile_centre_colour(level_patterns[24][p])) << "cell " << p;
        EXPECT_EQ(goal[p], board[p]) << "cell " << p;
    }
    // The thumbnail takes every 4th board pixel; the frame covers its first
    // column and row and lies one pixel past its far edges.
    for (int ty = 1; ty < thumb_height; ++ty)
        for (int tx = 1; tx < thumb_width; ++tx)
            ASSERT_EQ(getpixel(back_buffer, thumb_x + tx, thumb_y + ty),
                      getpixel(back_buffer, board_x + 4 * tx, board_y + 4 * ty))
                << "thumbnail pixel " << tx << ", " << ty;
    const int frame = make_colour(thumb_frame_colour);
    // The four corners of a frame spanning x 70 to 250 and y 13 to 113, plus one point on its top
    // edge and one on its right edge.
    for (point p : {point{70, 13}, point{250, 113}, point{70, 113}, point{250, 13}, point{160, 13}, point{250, 60}})
        EXPECT_EQ(getpixel(back_buffer, p.x, p.y), frame) << p.x << ", " << p.y;
    // The goal tiles' extra column and row become the closing lines.
    const int v = level_patterns[24][cell_index(8, 1)];
    // A tile's own columns run from 0 to cell_size - 1, so an offset of cell_size reads the extra
    // column beside it.
    EXPECT_EQ(getpixel(back_buffer, closing_column_x, cell_y(1) + 60),
              getpixel(sprite_sheet, goal_tile_region(v).x + cell_size, goal_tile_region(v).y + 60));
}

TEST_F(LevelSetup, ShuffleKeepsTheLastCellAndTheColours)
{
    for (int level : {1, 11, 25}) {
        current_level = level;
        // A fixed seed per level makes a failing order repeatable with the same C library.
        srand(level);
        int before[cell_count];
        // A copy is needed because the shuffle changes the very array current_pattern() points to.
        std::copy(current_pattern(), current_pattern() + cell_count, before);
        draw_goal();
        present();
        // Only the pauses of the deal itself may be counted below.
        pause_calls.clear();
        shuffle_and_deal();

        const int *after = current_pattern();
        EXPECT_EQ(after[cell_count - 1], before[cell_count - 1]);
        EXPECT_TRUE(std::is_permutation(after, after + cell_count, before)) << level;
        EXPECT_FALSE(std::equal(after, after + cell_count, before)) << level;

        // Half a second on the goal, then one tile every 11 ms.
        ASSERT_EQ(pause_calls.size(), 1u + cell_count);
        // The size assertion above stops the test first if the list is too short for this index
        // and for begin() + 1.
        EXPECT_EQ(pause_calls[0], 500u);
        EXPECT_TRUE(std::all_of(pause_calls.begin() + 1, pause_calls.end(), [](unsigned ms) { return ms == 11; }));

        // The dealt tiles are on the screen, and the screen is in back_buffer.
        const board_colours dealt = read_board();
        for (int p = 0; p < cell_count; ++p)
            EXPECT_EQ(dealt[p], tile_centre_colour(after[p])) << "cell " << p;
        EXPECT_TRUE(same_pixels(screen, back_buffer, 0, 0, screen_width, screen_height));
    }
}

// The deal draws onto the screen one tile per pause, in reading order.
TEST_F(LevelSetup, TilesAreDealtOneByOne)
{
    current_level = 3;
    draw_goal();
    // With the screen cleared to 0, a zero sample means that the cell has not been dealt yet.
    clear_to_color(screen, 0);
    // Static because a lambda without captures can still use it; it is reset before each run
    // because its value outlives the test body.
    static int seen;
    seen = 0;
    on_pause = [](unsigned ms) {
        // Skips the half-second pause on the goal, which comes before the first tile.
        if (ms != 11)
            return;
        const point last = board_sample(seen % board_columns, seen / board_columns);
        EXPECT_NE(getpixel(screen, last.x, last.y), 0) << "tile " << seen;
        // The last tile has no successor to look at.
        if (seen + 1 < cell_count) {
            const point next = board_sample((seen + 1) % board_columns, (seen + 1) / board_columns);
            EXPECT_EQ(getpixel(screen, next.x, next.y), 0) << "tile " << seen + 1;
        }
        ++seen;
    };
    shuffle_and_deal();
    // Also fails if the hook never ran, in which case the checks inside it would have proved
    // nothing.
    EXPECT_EQ(seen, cell_count);
}

bool count_area_is_blank()
{
    return same_pixels(back_buffer, background, count_area.x, count_area.y, count_area.w, count_area.h);
}

// What count_matches prints, drawn the same way onto a clean patch.
bool count_area_shows(int value, point at)
{
    // Full screen size lets the same coordinates serve both bitmaps in the comparison.
    BITMAP *expected = create_bitmap(screen_width, screen_height);
    blit(background, expected, 0, 0, 0, 0, screen_width, screen_height);
    // A background of -1 leaves the pixels between the strokes untouched, so the copied background
    // shows through.
    textprintf_ex(expected, font_f18, at.x, at.y, make_colour(count_colour), -1, "%d", value);
    const bool same = same_pixels(back_buffer, expected, count_area.x, count_area.y, count_area.w, count_area.h);
    destroy_bitmap(expected);
    return same;
}

TEST_F(LevelSetup, CountShowsTheCellsStillWrong)
{
    struct row { int wrong; bool blank; point at; };
    // 9 and 10 sit on either side of the step from one digit to two, where the text position
    // changes; 0 expects no number at all.
    const row rows[] = {
        {0, true, {}}, {1, false, count_text_narrow}, {9, false, count_text_narrow},
        {10, false, count_text_wide}, {45, false, count_text_wide},
    };
    for (const row &r : rows) {
        std::array<int, cell_count> tiles{};
        draw_tiles_as_goal(tiles);  // all colour 0
        // Paint the first r.wrong cells of the board with colour 1.
        for (int p = 0; p < r.wrong; ++p)
            draw_sprite_region(back_buffer, tile_region(1), {cell_x(p % board_columns), cell_y(p / board_columns)});
        // The old digits must vanish even when nothing new is printed, as in the row with 0 wrong
        // cells.
        textprintf_ex(back_buffer, font_f18, 150, 125, makecol(255, 255, 255), -1, "88");  // stale digits
        count_matches();
        EXPECT_EQ(matched_count, cell_count - r.wrong);
        if (r.blank)
            EXPECT_TRUE(count_area_is_blank()) << r.wrong;
        else
            EXPECT_TRUE(count_area_shows(r.wrong, r.at)) << r.wrong;
    }
}

// Only the cells' centres count: a tile's rim differing does not matter.
TEST_F(LevelSetup, OnlyTheCentresAreCompared)
{
    draw_tiles_as_goal({});
    // Both corners are included, so this whitens a 30 by 30 patch at offsets 1 to 30 and the count
    // must still be full.
    rectfill(back_buffer, cell_x(2) + 1, cell_y(1) + 1, cell_x(2) + 30, cell_y(1) + 30, makecol(255, 255, 255));
    count_matches();
    EXPECT_EQ(matched_count, cell_count);
}

// When the shuffle cannot change anything the level is solved at once.
TEST_F(LevelSetup, ShuffleThatReproducesTheGoalIsSolved)
{
    current_level = 4;
    // With equal values everywhere but in the last cell, which the shuffle leaves in place, every
    // possible order gives the same pattern.
    std::fill(current_pattern(), current_pattern() + cell_count, 2);
    current_pattern()[cell_count - 1] = 5;
    draw_goal();
    present();
    shuffle_and_deal();
    count_matches();
    EXPECT_EQ(matched_count, cell_count);
}

// The last cell keeps its tile through the shuffle, so at least that one matches whatever the seed
// does to the others.
TEST_F(LevelSetup, FirstCountAfterADealIsAtLeastOne)
{
    for (int level = 1; level <= level_count; ++level) {
        current_level = level;
        srand(1000 + level);
        draw_goal();
        present();
        shuffle_and_deal();
        count_matches();
        EXPECT_GE(matched_count, 1) << level;
    }
}

}  // namespace
