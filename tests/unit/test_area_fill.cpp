// SPDX-License-Identifier: MIT
// Two areas filled in turn, as the level-complete pulse fills the grid and
// its frame, against plain flood fills of a second bitmap.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/area_fill.h"
#include "support/headless.h"

namespace
{
constexpr int width = 20, height = 12;

struct bitmaps
{
    BITMAP *ours = create_bitmap_ex(16, width, height);
    BITMAP *plain = create_bitmap_ex(16, width, height);
    ~bitmaps()
    {
        destroy_bitmap(ours);
        destroy_bitmap(plain);
    }
};

// Blobs of a few colours, so that areas meet, part and join as they are
// recoloured.
void scatter(BITMAP *bmp, std::mt19937 &random, const std::vector<int> &colours)
{
    std::uniform_int_distribution<size_t> colour(0, colours.size() - 1);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), size(1, 5);
    clear_to_color(bmp, colours[0]);
    for (int n = 0; n < 40; ++n) {
        const int left = x(random), top = y(random);
        rectfill(bmp, left, top, left + size(random), top + size(random), colours[colour(random)]);
    }
}

// Every pixel of the area in exactly one rectangle, and no other pixel.
testing::AssertionResult rectangles_hold_exactly(BITMAP *bmp, const area_fill &area)
{
    pixel_mask runs = make_mask({0, 0, width, height});
    mark_area(runs, bmp, area);
    std::vector<int> held(width * height);
    for (const region &r : area_rectangles(bmp, area))
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                ++held[y * width + x];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (held[y * width + x] != (marked(runs, x, y) ? 1 : 0))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is held "
                                                   << held[y * width + x] << " times";
    return testing::AssertionSuccess();
}

TEST(AreaFill, FillsInTurnShowWhatPlainFloodFillsDraw)
{
    use_headless_stage();
    std::mt19937 random(7);
    const std::vector<int> colours{makecol(0, 0, 0), makecol(200, 0, 0), makecol(0, 100, 0), makecol(0, 200, 0),
                                   makecol(0, 0, 255)};
    std::uniform_int_distribution<size_t> pick(0, colours.size() - 1);
    std::uniform_int_distribution<int> odds(0, 9), x(0, width - 1), y(0, height - 1);
    for (int round = 0; round < 200; ++round) {
        bitmaps b;
        scatter(b.ours, random, colours);
        blit(b.ours, b.plain, 0, 0, 0, 0, width, height);
        // Neighbours, as the grid's seed and the frame's are.
        const point seed{x(random) % (width - 1) + 1, y(random)};
        area_fill first = area_at(seed), second = area_at({seed.x - 1, seed.y});
        for (int pass = 1; pass <= 30; ++pass) {
            const int c1 = colours[pick(random)], c2 = colours[pick(random)];
            fill_area(b.ours, first, c1, second);
            fill_area(b.ours, second, c2, first);
            floodfill(b.plain, first.seed.x, first.seed.y, c1);
            floodfill(b.plain, second.seed.x, second.seed.y, c2);
            if (odds(random) == 0) {
                // Drawing of another kind, after which the areas are found again.
                write_areas(first, second);
                const int at_x = x(random), at_y = y(random), c = colours[pick(random)];
                putpixel(b.ours, at_x, at_y, c);
                putpixel(b.plain, at_x, at_y, c);
                forget_area(first);
                forget_area(second);
            }
            write_areas(first, second);
            ASSERT_TRUE(same_pixels(b.ours, b.plain, 0, 0, width, height)) << "round " << round << ", pass " << pass;
            ASSERT_TRUE(rectangles_hold_exactly(b.ours, first)) << "round " << round << ", pass " << pass;
            ASSERT_TRUE(rectangles_hold_exactly(b.ours, second)) << "round " << round << ", pass " << pass;
        }
    }
}

TEST(AreaFill, ARunPastTheRowsEndMakesTwoRectangles)
{
    use_headless_stage();
    bitmaps b;
    clear_to_color(b.ours, makecol(0, 0, 0));
    // One run in memory: the right half of row 4 and the whole of row 5.
    hline(b.ours, width / 2, 4, width - 1, makecol(255, 255, 255));
    hline(b.ours, 0, 5, width - 1, makecol(255, 255, 255));
    area_fill line = area_at({width - 1, 4}), none = area_at({0, 0});
    fill_area(b.ours, line, makecol(0, 255, 0), none);
    const std::vector<region> rects = area_rectangles(b.ours, line);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(rectangles_hold_exactly(b.ours, line));
}
}  // namespace
