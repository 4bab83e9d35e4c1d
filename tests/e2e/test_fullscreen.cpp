// SPDX-License-Identifier: MIT
// Fullscreen under a real window manager (openbox) on a 2560 x 1440 screen,
// where the window shows the picture at 2 x: F11 there and back on the
// title, Alt+Enter during a slide that solves the level (one slide, no more,
// no less), F11 during the level curtain, the pulse and the finale's
// crossing, and leaving from fullscreen by Esc, the close request or the
// display going away.
#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "expected_look.h"
#include "game_screen.h"
#include "player.h"
#include "progress_file.h"
#include "resources/languages.h"
#include "resources/levels.h"
#include "screens/finale.h"
#include "screens/level_complete.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr screen_size qhd{2560, 1440};
constexpr int windowed_scale = 2;  // the largest that fits with a frame
constexpr int full_scale = 2;      // the largest that fits the whole screen
constexpr point full_origin{(2560 - screen_width * full_scale) / 2, (1440 - screen_height * full_scale) / 2};
constexpr auto solving_drag_hold = 60ms;

bool dalej_shown(const image &p)
{
    return looks_like(pixel_at(p, continue_frame_top_left), continue_frame_colour) &&
           looks_like(pixel_at(p, continue_frame_bottom_right), continue_frame_colour);
}

testing::AssertionResult start_managed(session &s, const game_setup &setup = {})
{
    s.screen = qhd;
    s.scale = windowed_scale;
    s.window_manager = true;
    if (auto started = start_session(s, 24, setup); !started)
        return started;
    return find_game_window(s, window_limit);
}

testing::AssertionResult toggle(session &s, const char *keys)
{
    if (!press_key(*s.display, keys))
        return testing::AssertionFailure() << "xdotool could not press " << keys;
    std::this_thread::sleep_for(100ms);
    release_key(*s.display, keys);
    return testing::AssertionSuccess();
}

testing::AssertionResult goes_fullscreen(session &s, const char *keys)
{
    if (auto pressed = toggle(s, keys); !pressed)
        return pressed;
    return wait_for_window_size(s, qhd.width, qhd.height, full_scale, full_origin);
}

// Black around the picture: the window's corner, read as it stands.
bool black_corner(const session &s)
{
    x_window raw = s.window;
    raw.scale = 1;
    raw.origin = {};
    return same_colour(pixel_at(grab_window(*s.display, raw, {0, 0, 1, 1}), 0, 0), rgb{0, 0, 0});
}

TEST(fullscreen, f11_there_and_back_and_alt_enter_during_the_solving_slide)
{
    const int row = turnable_row(level_patterns[0]);
    ASSERT_GE(row, 0);
    session s;
    ASSERT_TRUE(start_managed(s, arranged_deal(row_turned_right(row))));
    ASSERT_TRUE(wait_until(s, "the title's DALEJ", screen_limit, dalej_shown));

    ASSERT_TRUE(goes_fullscreen(s, "F11"));
    image seen;
    EXPECT_TRUE(wait_until(s, "the title in fullscreen", screen_limit, dalej_shown, &seen));
    EXPECT_TRUE(black_corner(s)) << save_shot(s, seen, "fullscreen title");
    ASSERT_TRUE(toggle(s, "F11"));
    ASSERT_TRUE(wait_for_window_size(s, screen_width * windowed_scale, screen_height * windowed_scale, windowed_scale, {}));
    EXPECT_TRUE(wait_until(s, "the title back in its window", screen_limit, dalej_shown));

    opening o;
    ASSERT_TRUE(play_to_first_level(s, o));
    move last;
    ASSERT_TRUE(play_to_last_move(s, o.dealt, last, seen));
    ASSERT_TRUE(drag_line(s, last.dir, last.line, solving_drag_hold));
    ASSERT_TRUE(goes_fullscreen(s, "alt+Return"));
    // Solved only if the row slid exactly one cell.
    ASSERT_TRUE(wait_until(s, "the level-complete pulse in fullscreen", screen_limit, pulsing, &seen));
    EXPECT_TRUE(black_corner(s)) << save_shot(s, seen, "fullscreen pulse");

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// The level curtain takes 600 steps of 5 ms: F11 right after the click
// lands in it. It still ends on the goal board, as fast as a busy machine
// lets it; then, the level dealt as its own goal (the Windows game's deal
// solved by the player, in fullscreen), F11 back during the pulse leaves it
// pulsing in its window.
TEST(fullscreen, f11_during_the_level_curtain_and_during_the_pulse)
{
    session s;
    ASSERT_TRUE(start_managed(s, arranged_deal("")));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", screen_limit, continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(goes_fullscreen(s, "F11"));
    const image toggled = grab(s);
    EXPECT_FALSE(goal_before_deal(toggled)) << "the toggle came after the curtain; "
                                            << save_shot(s, toggled, "just toggled");
    ASSERT_TRUE(wait_until(s, "the goal board in fullscreen", goal_limit, goal_before_deal, &seen));
    const auto curtain = std::chrono::steady_clock::now() - clicked;
    EXPECT_TRUE(shows_game_screen(seen)) << save_shot(s, seen, "goal in fullscreen");
    EXPECT_TRUE(black_corner(s)) << save_shot(s, seen, "goal in fullscreen");
    RecordProperty("curtain_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(curtain).count()));

    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(play_to_level_complete(s));
    ASSERT_TRUE(wait_until(s, "the level-complete pulse", pulse_limit, pulsing, &seen));
    const rgb first_green = pixel_at(seen, frame_pulse_point);
    ASSERT_TRUE(toggle(s, "F11"));
    ASSERT_TRUE(wait_for_window_size(s, screen_width * windowed_scale, screen_height * windowed_scale, windowed_scale, {}));
    EXPECT_TRUE(wait_until(s, "another green in the window", screen_limit, [&](const image &p) {
        return pulsing(p) && !same_colour(pixel_at(p, frame_pulse_point), first_green);
    }, &seen)) << save_shot(s, seen, "pulse back in its window");
    EXPECT_TRUE(shows_level_banner(seen, 1)) << save_shot(s, seen, "pulse back in its window");

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// The last level one slide from its goal (so dealt, or the Windows game's
// deal played there) and solved; F11 once the
// finale's caption shows. The crossing goes on in fullscreen on its own
// clock: the Esc hint comes, the caption stays, and Esc still closes the
// bars and ends the game.
TEST(fullscreen, f11_during_the_finale_keeps_its_crossing_and_esc_still_ends_it)
{
    const int row = turnable_row(level_patterns[level_count - 1]);
    ASSERT_GE(row, 0);
    game_setup setup = arranged_deal(row_turned_right(row));
    setup.progress = progress_text(level_count);
    // The hint's words are read: in Polish, whatever language Wine gives
    // the Windows game's desktop.
    setup.arguments = {"--language", "pl"};
    session s;
    ASSERT_TRUE(start_managed(s, setup));
    opening o;
    ASSERT_TRUE(play_to_first_level(s, o));
    move last;
    image seen;
    ASSERT_TRUE(play_to_last_move(s, o.dealt, last, seen));
    ASSERT_TRUE(drag_line(s, last.dir, last.line, solving_drag_hold));
    ASSERT_TRUE(wait_until(s, "the last level's pulse", pulse_limit, pulsing));
    ASSERT_TRUE(click_at(s, idle_point));

    const look caption = sprite_look(finale_caption_sprite, finale_caption_at);
    const look hint = text_look("grafika/F12.pcx", esc_hint_at, esc_hint_colour, home_language().escape_hint.text);
    auto caption_shown = [&](const image &p) { return bool(shows_look(p, caption, "the caption")); };
    ASSERT_TRUE(wait_until(s, "the finale's caption", caption_limit, caption_shown, &seen));
    ASSERT_FALSE(shows_look(seen, hint, "the hint")) << "the hint came with the caption, too late to toggle before it";

    ASSERT_TRUE(goes_fullscreen(s, "F11"));
    EXPECT_TRUE(wait_until(s, "the caption in fullscreen", screen_limit, caption_shown, &seen));
    EXPECT_TRUE(black_corner(s)) << save_shot(s, seen, "finale in fullscreen");
    EXPECT_TRUE(wait_until(s, "the Esc hint in fullscreen", hint_limit,
                           [&](const image &p) { return bool(shows_look(p, hint, "the hint")); }, &seen));
    EXPECT_TRUE(shows_look(seen, caption, "the caption beside the hint")) << save_shot(s, seen, "finale hint");

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit + bars_limit));
}

TEST(fullscreen, the_close_request_leaves_from_fullscreen)
{
    session s;
    game_setup setup;
    setup.arguments = {"--fullscreen"};
    s.screen = qhd;
    s.scale = full_scale;
    s.window_manager = true;
    ASSERT_TRUE(start_session(s, 24, setup));
    ASSERT_TRUE(wait_for_window_size(s, qhd.width, qhd.height, full_scale, full_origin));
    ASSERT_TRUE(wait_until(s, "the title's DALEJ", screen_limit, dalej_shown));
    request_close(*s.display, s.window);
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(fullscreen, a_lost_display_stops_the_game_from_fullscreen)
{
    session s;
    ASSERT_TRUE(start_managed(s));
    ASSERT_TRUE(wait_until(s, "the title's DALEJ", screen_limit, dalej_shown));
    ASSERT_TRUE(goes_fullscreen(s, "F11"));
    stop_server(*s.display);
    const game_exit e = wait_for_exit(*s.game, exit_limit);
    ASSERT_TRUE(e.finished) << "still running after the display went";
    EXPECT_FALSE(e.signalled) << describe(e);
    EXPECT_EQ(e.code, 1) << describe(e);
}
}  // namespace
