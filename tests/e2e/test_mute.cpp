// SPDX-License-Identifier: MIT
// Muting in the window: M shows and hides the speaker mark on every screen,
// a click on the mark unmutes, and --mute starts with the mark shown.
#include "expected_look.h"
#include "game_run.h"
#include "game_screen.h"
#include "session.h"
#include "time_limits.h"

namespace
{
// Keys reach the window while the pointer is over it; here it covers nothing.
constexpr point idle_point{400, 590};
// Exactly the sprite's own rectangle, so picture_up samples only the spot where the mark would be
// drawn.
constexpr region mark_area{mute_mark_at.x, mute_mark_at.y, mute_mark_sprite.w, mute_mark_sprite.h};

bool mark_shown(const image &picture)
{
    // Built on the first call and reused, since wait_until may call this for picture after
    // picture.
    static const look mark = sprite_look(mute_mark_sprite, mute_mark_at);
    return shows_look(picture, mark, "the speaker mark");
}

// A window with nothing drawn yet passes as well, so at startup this proves something only after
// picture_up has held.
bool mark_hidden(const image &picture)
{
    return !mark_shown(picture);
}

// The title picture is up: the mark's corner is no longer the black of a
// fresh window.
bool picture_up(const image &picture)
{
    // Under half the area may be black: for a 20 x 20 mark, 199 black pixels pass and 200 do not.
    // It holds with or without the mark, as long as enough of the area is painted.
    return count_pixels(picture, mark_area, {0, 0, 0}) < mark_area.w * mark_area.h / 2;
}

// Leaves the pointer at idle_point, which is why an Escape sent right after it needs no move of
// its own.
testing::AssertionResult press_m(session &s)
{
    if (!move_to(s, idle_point) || !hold_key(*s.display, "m"))
        return testing::AssertionFailure() << "xdotool could not press M";
    return testing::AssertionSuccess();
}

// One mute state runs through the whole test: on, off, on again over the board, off by the click,
// and on at exit. Each step relies on the one before.
TEST(mute, m_toggles_the_mark_on_the_title_and_on_the_board_and_a_click_on_it_unmutes)
{
    session s;
    ASSERT_TRUE(start_session(s, 16));
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the title picture", title_picture_limit, picture_up));
    image seen;

    ASSERT_TRUE(press_m(s));
    ASSERT_TRUE(wait_until(s, "the mark on the title", screen_limit, mark_shown, &seen));
    save_shot(s, seen, "title muted");
    ASSERT_TRUE(press_m(s));
    ASSERT_TRUE(wait_until(s, "the title without the mark", screen_limit, mark_hidden));

    opening way_in;
    ASSERT_TRUE(play_to_first_level(s, way_in));
    // The unmuted state has to survive the opening screens; this same picture is the baseline for
    // the board comparison after the click.
    EXPECT_TRUE(mark_hidden(way_in.dealt));
    ASSERT_TRUE(press_m(s));
    ASSERT_TRUE(wait_until(s, "the mark on the board", screen_limit, mark_shown, &seen));
    EXPECT_TRUE(shows_game_screen(seen)) << save_shot(s, seen, "board muted");

    ASSERT_TRUE(click_at(s, {mute_mark_at.x + mute_mark_sprite.w / 2, mute_mark_at.y + mute_mark_sprite.h / 2}));
    ASSERT_TRUE(wait_until(s, "the board without the mark after a click on it", screen_limit, mark_hidden, &seen));
    // The mark's click must not also act as a drag on the board.
    EXPECT_TRUE(same_boards(board_of(seen), board_of(way_in.dealt))) << "the click moved nothing";

    ASSERT_TRUE(press_m(s));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(mute, the_mute_option_starts_with_the_mark_through_the_opening_screens)
{
    session s;
    game_setup muted;
    muted.arguments = {"--mute"};
    ASSERT_TRUE(start_session(s, 16, muted));
    ASSERT_TRUE(find_game_window(s, window_limit));
    image seen;
    // Waiting for the mark itself needs no picture_up first: a blank window cannot pass.
    ASSERT_TRUE(wait_until(s, "the mark on the title", title_picture_limit, mark_shown, &seen));
    opening way_in;
    ASSERT_TRUE(play_to_first_level(s, way_in));
    // The pictures were taken along the way, so all four screens are checked even if one of them
    // fails.
    EXPECT_TRUE(mark_shown(way_in.title)) << save_shot(s, way_in.title, "title");
    EXPECT_TRUE(mark_shown(way_in.rules)) << save_shot(s, way_in.rules, "rules");
    EXPECT_TRUE(mark_shown(way_in.goal)) << save_shot(s, way_in.goal, "goal");
    EXPECT_TRUE(mark_shown(way_in.dealt)) << save_shot(s, way_in.dealt, "dealt");
    // No press_m ran here, so the pointer is brought over the window before Escape.
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// What the player toggles is kept for the next game in the same folder; what
// the command line chose for one game is not.
TEST(mute, muting_in_a_game_is_kept_for_the_next_and_the_option_is_not)
{
    session s;
    game_setup option;
    option.arguments = {"--mute"};
    ASSERT_TRUE(start_session(s, 16, option));
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the mark from --mute", title_picture_limit, mark_shown));
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    // The game must have ended before its settings are read and before another starts in its
    // folder, where a second running game is turned away.
    ASSERT_TRUE(expect_clean_exit(s, exit_limit));
    // Taken before s.game is replaced; the later games share this folder, so the path stays good
    // for them.
    const std::string kept = s.game->directory + "/settings.txt";
    EXPECT_EQ(read_text(kept), "") << "the option was written down";

    std::string why;
    // The finished run is still needed as an argument here; it is replaced only once the call
    // returns.
    s.game = start_game_beside(*s.display, *s.game, test_folder() + "/second", why);
    ASSERT_TRUE(s.game) << why;
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the title picture", title_picture_limit, picture_up));
    image seen;
    EXPECT_TRUE(mark_hidden(grab(s))) << "the second game started muted";
    ASSERT_TRUE(press_m(s));
    ASSERT_TRUE(wait_until(s, "the mark on the title", screen_limit, mark_shown));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    ASSERT_TRUE(expect_clean_exit(s, exit_limit));
    // The newlines on both sides demand a whole line, so a longer key or value that merely
    // contains this text does not match.
    EXPECT_NE(read_text(kept).find("\nmuted = yes\n"), std::string::npos) << read_text(kept);

    // No --mute is passed this time, so the mark can come only from what the second game kept.
    s.game = start_game_beside(*s.display, *s.game, test_folder() + "/third", why);
    ASSERT_TRUE(s.game) << why;
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the mark kept from the game before", title_picture_limit, mark_shown, &seen));
    save_shot(s, seen, "kept muted");
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}
}  // namespace
