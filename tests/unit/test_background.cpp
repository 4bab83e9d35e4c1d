// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board/background.h"
#include "board/speed_button.h"
#include "platform/graphics.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

// draw_game_background reads its picture by the game's relative name.
class GameBackground : public in_data_folder
{
protected:
    void SetUp() override
    {
        use_headless_stage();
        // A colour laid down beforehand makes pixels that the drawing leaves uncovered differ from
        // the picture.
        clear_to_color(back_buffer, makecol(1, 2, 3));
        // Must be set before drawing, since the digit on the speed button depends on it: level 0
        // is shown as "1".
        speed_level = 0;
        draw_game_background();
        // A separate copy loaded from disk serves as the reference, independent of the background
        // bitmap under test. The fatal assertion keeps the test bodies from running without it.
        picture = load_bmp("grafika/kes_tlo.bmp", default_palette);
        ASSERT_NE(picture, nullptr);
    }
    void TearDown() override
    {
        destroy_bitmap(picture);
    }

    BITMAP *picture = nullptr;
};

// Where a region lands, every pixel is the sprite's own, or the picture's
// where the sprite is transparent.
::testing::AssertionResult shows_sprite(BITMAP *shown, BITMAP *picture, const region &r, point at)
{
    const int mask = bitmap_mask_color(sprite_sheet);
    int opaque = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int s = getpixel(sprite_sheet, r.x + x, r.y + y);
            const int expected = s == mask ? getpixel(picture, at.x + x, at.y + y) : s;
            // Counts the sprite's own pixels. A wholly transparent region would match the bare
            // picture everywhere and pass without proving anything, so a count of zero is turned
            // into a failure below.
            opaque += s != mask;
            if (getpixel(shown, at.x + x, at.y + y) != expected)
                return ::testing::AssertionFailure() << "pixel " << at.x + x << ", " << at.y + y;
        }
    if (opaque == 0)
        return ::testing::AssertionFailure() << "the sprite at " << r.x << ", " << r.y << " is empty";
    return ::testing::AssertionSuccess();
}

TEST_F(GameBackground, BackgroundHoldsTheGamePicture)
{
    EXPECT_TRUE(same_pixels(background, picture, 0, 0, screen_width, screen_height));
}

TEST_F(GameBackground, DecorationsStandAtTheirPlaces)
{
    struct placed { const char *name; region r; point at; };
    const placed parts[] = {
        {"side ornament", side_ornament_sprite, side_ornament_at},
        {"heading", heading_sprite, heading_at},
        {"close button", close_button_sprite, close_button_at},
    };
    for (const placed &p : parts)
        EXPECT_TRUE(shows_sprite(back_buffer, picture, p.r, p.at)) << p.name;
}

// The boxes overlap by three pixels; each lies over its left neighbour.
TEST_F(GameBackground, MarkerBoxesLieLeftToRight)
{
    BITMAP *expected = create_bitmap(screen_width, screen_height);
    blit(picture, expected, 0, 0, 0, 0, screen_width, screen_height);
    // The order matters where boxes overlap: drawing from the left puts each later box on top, and
    // the reverse order would give different pixels there.
    for (int k = 0; k < marker_box_count; ++k)
        masked_blit(sprite_sheet, expected, marker_box_sprite.x, marker_box_sprite.y, marker_box_at.x + marker_box_step * k,
                    marker_box_at.y, marker_box_sprite.w, marker_box_sprite.h);
    // The last box adds its full width and the ones before it one step each. Three boxes 20 wide
    // at a step of 17 would span 17 * 2 + 20 = 54 pixels.
    const int width = marker_box_step * (marker_box_count - 1) + marker_box_sprite.w;
    EXPECT_TRUE(same_pixels(back_buffer, expected, marker_box_at.x, marker_box_at.y, width, marker_box_sprite.h));
    destroy_bitmap(expected);
}

TEST_F(GameBackground, SpeedButtonLabelAndDigit)
{
    BITMAP *expected = create_bitmap(screen_width, screen_height);
    blit(picture, expected, 0, 0, 0, 0, screen_width, screen_height);
    masked_blit(sprite_sheet, expected, speed_button_sprite.x, speed_button_sprite.y, speed_button_at.x,
                speed_button_at.y, speed_button_sprite.w, speed_button_sprite.h);
    // A background of -1 makes the text transparent, so the button under the letters stays
    // visible; the button therefore has to be drawn first.
    textprintf_ex(expected, font_f12, speed_label_at.x, speed_label_at.y, make_colour(speed_label_colour), -1, "SPEED");
    textprintf_ex(expected, font_f16, speed_digit_at.x, speed_digit_at.y, make_colour(speed_digit_normal), -1, "1");
    // The area compared is the whole rectangle from (0, 30), 70 by 60, so stray pixels around the
    // button fail too.
    EXPECT_TRUE(same_pixels(back_buffer, expected, 0, 30, 70, 60));
    destroy_bitmap(expected);
}

// Nothing else is drawn: the board area and the thumbnail's place are the
// bare picture until a level is set up.
TEST_F(GameBackground, RestIsTheBarePicture)
{
    // The extra column and row also check the pixels just past the right and bottom edges.
    EXPECT_TRUE(same_pixels(back_buffer, picture, board_x, board_y, board_width + 1, board_height + 1));
    EXPECT_TRUE(same_pixels(back_buffer, picture, thumb_x, thumb_y, thumb_width + 1, thumb_height + 1));
    // Covers the rows strictly below closing_row_y. With a height of 600 and a closing row of 500,
    // that is rows 501 to 599, 99 in all.
    EXPECT_TRUE(same_pixels(back_buffer, picture, 0, closing_row_y + 1, screen_width, screen_height - closing_row_y - 1));
}

}  // namespace
