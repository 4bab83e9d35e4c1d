// SPDX-License-Identifier: MIT
// Clicks whose press and release both reach the game between two of its
// polls, as accessibility and remote-control tools send them: each counts,
// and counts once.
#include <thread>

#include "game_screen.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
// Long enough for the rules page to take a second click if it were given one.
constexpr auto settle_time = 1500ms;
constexpr int speed_settings = 5;

constexpr point continue_middle{(continue_frame_top_left.x + continue_frame_bottom_right.x) / 2,
                                (continue_frame_top_left.y + continue_frame_bottom_right.y) / 2};
constexpr point speed_button_middle{speed_zone.x + speed_zone.w / 2, speed_zone.y + speed_zone.h / 2};
constexpr region rules_text_area{rules_lines_at.x, rules_lines_at.y, screen_width - rules_lines_at.x,
                                 rules_line_step * rules_line_count};

bool continue_lit(const image &p)
{
    return count_pixels(p, {continue_frame_top_left.x, continue_frame_top_left.y, 1, 1}, continue_frame_lit_colour) > 0;
}

bool rules_shown(const image &p)
{
    return count_pixels(p, rules_text_area, rules_text_colour) > 0;
}

TEST(quick_click, on_dalej_leaves_the_title_for_the_rules_page_and_no_further)
{
    session s;
    ASSERT_TRUE(start_session(s, 16));
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the title's DALEJ", title_limit, [](const image &p) { return !continue_frame_gone(p); }));
    ASSERT_TRUE(move_to(s, continue_middle));
    ASSERT_TRUE(wait_until(s, "the DALEJ frame lit under the pointer", screen_limit, continue_lit));

    ASSERT_TRUE(click_quickly(*s.display));
    ASSERT_TRUE(wait_until(s, "the rules page's DALEJ", screen_limit,
                           [](const image &p) { return rules_shown(p) && !continue_frame_gone(p); }));
    // The pointer still rests on DALEJ: only a new click may leave the rules.
    std::this_thread::sleep_for(settle_time);
    const image later = grab(s);
    EXPECT_TRUE(rules_shown(later) && !continue_frame_gone(later))
        << "the one click also left the rules page; " << save_shot(s, later, "after the quick click");
}

TEST(quick_click, on_the_speed_button_steps_the_speed_once)
{
    session s;
    ASSERT_TRUE(start_session(s, 16));
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening start;
    ASSERT_TRUE(play_to_first_level(s, start));
    image seen;
    ASSERT_TRUE(wait_for_unlit_speed(s, seen));
    const std::vector<rgb> first = cut(seen, speed_look_area);

    // The pointer leaves the button with the click: the click counts where it was made.
    ASSERT_TRUE(move_to(s, speed_button_middle));
    ASSERT_TRUE(click_quickly_and_move_on(*s.display, s.window, idle_point));
    ASSERT_TRUE(wait_for_unlit_speed(s, seen));
    ASSERT_FALSE(same_colours(cut(seen, speed_look_area), first)) << "the quick click did not change the speed";

    // Counted once, the speed comes back to the first after exactly four
    // more (ordinary) clicks.
    for (int k = 1; k < speed_settings; ++k) {
        ASSERT_TRUE(click_at(s, speed_button_middle));
        ASSERT_TRUE(wait_for_unlit_speed(s, seen));
        EXPECT_EQ(same_colours(cut(seen, speed_look_area), first), k == speed_settings - 1)
            << "after the quick click and " << k << " more";
    }
}
}  // namespace
