// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board/layout.h"
#include "board/pointer.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "platform/presenter.h"
#include "support/headless.h"

namespace {

class SpeedButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        blit(background, back_buffer, 0, 0, 0, 0, screen_width, screen_height);
        draw_sprite_region(back_buffer, speed_button_sprite, speed_button_at);
        print_digit(back_buffer, speed_digit_normal);
        present();
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = 0;
    }
    void TearDown() override { speed_level = 0; }

    static void print_digit(BITMAP *b, rgb c)
    {
        textprintf_ex(b, font_f16, speed_digit_at.x, speed_digit_at.y, make_colour(c), -1, "%d", speed_level + 1);
    }
    // Whether the digit area of a bitmap shows the digit in that colour.
    static bool shows_digit(BITMAP *b, rgb c)
    {
        BITMAP *expected = create_bitmap(screen_width, screen_height);
        blit(background, expected, 0, 0, 0, 0, screen_width, screen_height);
        draw_sprite_region(expected, speed_button_sprite, speed_button_at);
        print_digit(expected, c);
        const bool same = same_pixels(b, expected, 20, 40, 40, 40);
        destroy_bitmap(expected);
        return same;
    }
    static void hover(int x, int y, pointer_zone zone, int b)
    {
        mouse_snapshot = {x, y, b};
        hover_zone = zone;
    }
    // A point of the zone over the button's face.
    static point face_point()
    {
        for (int y = speed_zone.y; y < speed_zone.y + speed_zone.h; ++y)
            for (int x = speed_zone.x; x < speed_zone.x + speed_zone.w; ++x)
                if (getpixel(screen, x, y) == make_colour(speed_button_face))
                    return {x, y};
        return {-1, -1};
    }
};

TEST_F(SpeedButton, ClicksCycleOneToFiveAndBack)
{
    const point p = face_point();
    ASSERT_GE(p.x, 0) << "no face pixel in the hover zone";
    const int shown[] = {2, 3, 4, 5, 1, 2};
    for (int expected : shown) {
        hover(p.x, p.y, zone_speed, 1);
        handle_speed_button();
        EXPECT_EQ(speed_level + 1, expected);
        // The screen shows the new digit lit, back_buffer holds it normal.
        EXPECT_TRUE(shows_digit(screen, speed_digit_lit)) << expected;
        EXPECT_TRUE(shows_digit(back_buffer, speed_digit_normal)) << expected;
        ASSERT_FALSE(sample_calls.empty());
        EXPECT_FLOAT_EQ(sample_calls.back().volume, 155 / 255.0f);
        EXPECT_EQ(sample_calls.back().frequency, 1500);
    }
    EXPECT_EQ(sample_calls.size(), 6u);
}

TEST_F(SpeedButton, HoverLightsTheDigitOnlyOverTheFace)
{
    const point p = face_point();
    ASSERT_GE(p.x, 0);
    hover(p.x, p.y, zone_speed, 0);
    handle_speed_button();
    EXPECT_TRUE(shows_digit(screen, speed_digit_lit));
    EXPECT_EQ(speed_level, 0);

    hover(10, 10, zone_none, 0);
    handle_speed_button();
    EXPECT_TRUE(shows_digit(screen, speed_digit_normal));

    // Zone 3 but a pixel that is not the face: no light, yet a click counts.
    present();
    hover(51, 60, zone_speed, 1);
    ASSERT_NE(getpixel(screen, 51, 60), make_colour(speed_button_face));
    handle_speed_button();
    EXPECT_EQ(speed_level, 1);
}

// Idle passes paint the digit once, not a thousand times a second; a present
// that covers it with back_buffer's copy gets it painted again.
TEST_F(SpeedButton, LitDigitSurvivesAPresentAndIsNotRepaintedWhileShown)
{
    const point p = face_point();
    ASSERT_GE(p.x, 0);
    hover(p.x, p.y, zone_speed, 0);
    handle_speed_button();
    ASSERT_TRUE(shows_digit(screen, speed_digit_lit));

    present();
    ASSERT_TRUE(shows_digit(screen, speed_digit_normal));
    handle_speed_button();
    EXPECT_TRUE(shows_digit(screen, speed_digit_lit));

    hover(10, 10, zone_none, 0);
    handle_speed_button();
    EXPECT_TRUE(shows_digit(screen, speed_digit_normal));

    // A mark left on a stroke of the digit without a present stays: nothing
    // was painted over it.
    point stroke{-1, -1};
    for (int y = 40; y < 80 && stroke.x < 0; ++y)
        for (int x = 20; x < 60 && stroke.x < 0; ++x)
            if (getpixel(screen, x, y) == make_colour(speed_digit_normal))
                stroke = {x, y};
    ASSERT_GE(stroke.x, 0);
    const int mark = make_colour({255, 0, 255});
    putpixel(screen, stroke.x, stroke.y, mark);
    handle_speed_button();
    EXPECT_EQ(getpixel(screen, stroke.x, stroke.y), mark);
}

TEST_F(SpeedButton, OtherZonesAndButtonsDoNothing)
{
    const point p = face_point();
    struct row { pointer_zone zone; int b; };
    for (row r : {row{zone_board, 1}, row{zone_close, 1}, row{zone_speed, 2}, row{zone_speed, 3}, row{zone_none, 1}}) {
        present();
        hover(r.zone == zone_speed ? p.x : 400, r.zone == zone_speed ? p.y : 300, r.zone, r.b);
        handle_speed_button();
        EXPECT_EQ(speed_level, 0) << r.zone << " " << r.b;
        EXPECT_TRUE(sample_calls.empty());
    }
}

}  // namespace
