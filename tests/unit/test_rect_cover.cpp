// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/rect_cover.h"

namespace {

// Checks cover_marked, which picks rectangles that hold every marked pixel of a mask at a low
// copying price. The helpers work out the price of a cover and test that it leaves nothing out, so
// the tests need not fix the exact rectangles. Covers are compared with hand-made ones or with the
// mask's whole bounds.
constexpr copy_price price{1000, 20};

// A fixed charge, a charge per row and one per pixel: a single pixel costs 1000 + 20 + 1 = 1021.
// The cast makes the area multiply as long.
long cost_of(const region &r)
{
    return price.per_rect + price.per_row * r.h + static_cast<long>(r.w) * r.h;
}

long cost_of(const std::vector<region> &cover)
{
    long cost = 0;
    for (const region &r : cover)
        cost += cost_of(r);
    return cost;
}

// Every marked pixel lies in a rectangle, and every rectangle in the bounds.
testing::AssertionResult covers(const pixel_mask &mask, const std::vector<region> &cover)
{
    // Right and bottom edges are exclusive, so a rectangle may end exactly at x + w. Overlapping
    // rectangles are accepted; overlap only raises the cost.
    const region &b = mask.bounds;
    for (const region &r : cover)
        if (r.w <= 0 || r.h <= 0 || r.x < b.x || r.y < b.y || r.x + r.w > b.x + b.w || r.y + r.h > b.y + b.h)
            return testing::AssertionFailure() << "a rectangle at " << r.x << "," << r.y << " " << r.w << "x"
                                               << r.h << " leaves the bounds";
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            if (!marked(mask, x, y))
                continue;
            bool held = false;
            for (const region &r : cover)
                held = held || contains(r, x, y);
            if (!held)
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is left out";
        }
    return testing::AssertionSuccess();
}

// A board's grid as the level-complete pulse sees it: lines 4 pixels wide
// between 76-pixel tiles, nine columns and five rows, and a border.
constexpr int cell = 80, gap = 4;

pixel_mask board_grid()
{
    // The extra gap makes room for the closing lines: 9 * 80 + 4 = 724 wide and 5 * 80 + 4 = 404
    // high, so columns 720 to 723 are marked as well.
    pixel_mask mask = make_mask({38, 158, 9 * cell + gap, 5 * cell + gap});
    for (int y = 0; y < mask.bounds.h; ++y)
        for (int x = 0; x < mask.bounds.w; ++x)
            if (x % cell < gap || y % cell < gap)
                mark_pixel(mask, mask.bounds.x + x, mask.bounds.y + y);
    return mask;
}

TEST(RectCover, NothingMarkedNeedsNoRectangle)
{
    // Both an unmarked area and one with no pixels at all must give an empty cover.
    EXPECT_TRUE(cover_marked(make_mask({10, 10, 50, 20}), price).empty());
    EXPECT_TRUE(cover_marked(make_mask({0, 0, 0, 0}), price).empty());
}

TEST(RectCover, PixelsApartInARowAreJoinedOnlyWhenThatIsCheaper)
{
    struct case_
    {
        // Distance between the two marked pixels. At 1020 one rectangle costs 1020 + 1021 = 2041,
        // less than 2 * 1021 = 2042 for two. At 1022 it costs 2043, so two win. 1021 would be a
        // tie and is left out.
        int apart;
        size_t rectangles;
    };
    // One row: two rectangles cost 1020 more than one.
    for (const case_ c : {case_{1, 1}, case_{1020, 1}, case_{1022, 2}}) {
        SCOPED_TRACE(c.apart);
        pixel_mask mask = make_mask({5, 7, c.apart + 1, 1});
        mark_pixel(mask, 5, 7);
        mark_pixel(mask, 5 + c.apart, 7);
        const std::vector<region> cover = cover_marked(mask, price);
        EXPECT_TRUE(covers(mask, cover));
        EXPECT_EQ(cover.size(), c.rectangles);
    }
}

TEST(RectCover, AThinGridCostsFarLessThanItsBounds)
{
    const pixel_mask mask = board_grid();
    const std::vector<region> cover = cover_marked(mask, price);
    ASSERT_TRUE(covers(mask, cover));
    // The grid's own lines as rectangles: six across, and ten short ones
    // down each row of tiles.
    std::vector<region> lines;
    const region &b = mask.bounds;
    for (int y = 0; y <= 5 * cell; y += cell)
        lines.push_back({b.x, b.y + y, b.w, gap});
    // Starts below each horizontal line and stops at the next, so no pixel is paid for twice.
    for (int y = gap; y < 5 * cell; y += cell)
        for (int x = 0; x <= 9 * cell; x += cell)
            lines.push_back({b.x + x, b.y + y, gap, cell - gap});
    ASSERT_TRUE(covers(mask, lines));
    EXPECT_LE(cost_of(cover), cost_of(lines)) << cover.size() << " rectangles";
    // The bounds cost 301576, two thirds of which is 201050; the 56 lines built above cost 165056,
    // so this limit is within reach.
    EXPECT_LT(cost_of(cover), cost_of(b) * 2 / 3);
}

TEST(RectCover, ScatteredMarksAreAllHeldAndNeverCostMoreThanOneRectangle)
{
    // A fixed seed gives the same masks on each run, so a failing trial number can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        pixel_mask mask = make_mask({3, 4, 1 + int(random() % 150), 1 + int(random() % 40)});
        const int marks = int(random() % 60);
        for (int i = 0; i < marks; ++i)
            mark_pixel(mask, mask.bounds.x + int(random() % mask.bounds.w),
                       mask.bounds.y + int(random() % mask.bounds.h));
        const std::vector<region> cover = cover_marked(mask, price);
        ASSERT_TRUE(covers(mask, cover));
        // With no marks the cover may be empty, and there is nothing to compare. Marks can fall on
        // the same pixel, so this counts attempts, not marked pixels.
        if (marks > 0) {
            EXPECT_LE(cost_of(cover), cost_of(mask.bounds));
        }
    }
}

}  // namespace
