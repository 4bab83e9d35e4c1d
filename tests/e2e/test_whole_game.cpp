// SPDX-License-Identifier: MIT
// The game played to its end by the automatic player, in the real window
// and from screenshots alone: every level read, solved and played with real
// drags at speed "1", its complete screen clicked away and the next level
// saved; after the last level the finale's caption and Esc hint, Esc ending
// the crossing, the closing bars and a clean exit; and a next start back at
// level 1. The speed button is cycled once on the way.
//
// The short path starts from a saved level 24; the whole game from level 1
// runs on demand (tests/e2e/whole_game.sh).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "player.h"
#include "resources/languages.h"
#include "resources/levels.h"
#include "resources/progress.h"
#include "screens/finale.h"
#include "time_limits.h"

namespace
{
constexpr int display_depth = 16;
constexpr auto exit_poll = 20ms;
// Columns 1..n and 800 - n..799 black, n counting to 399: a bar step is
// 6 ms, and the last picture before the exit may come a few steps early.
constexpr int bars_started = 10;
constexpr int bars_nearly_closed = 300;

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

bool column_black(const image &p, int x)
{
    for (int y = 0; y < screen_height; ++y)
        if (!looks_like(pixel_at(p, x, y), {0, 0, 0}))
            return false;
    return true;
}

// How far both closing bars have come in.
int bars_width(const image &p)
{
    int n = 0;
    while (n + 1 < screen_width / 2 && column_black(p, n + 1) && column_black(p, screen_width - 1 - n))
        ++n;
    return n;
}

// From the finale's curtain to the end of the program: the caption before
// the hint, Esc held, the bars closing, exit status 0.
testing::AssertionResult watch_finale(session &s)
{
    const auto start = clock_type::now();
    const look caption = sprite_look(finale_caption_sprite, finale_caption_at);
    const look hint = text_look("grafika/F12.pcx", esc_hint_at, esc_hint_colour, home_language().escape_hint.text);
    image seen;
    auto caption_shown = [&](const image &p) { return bool(shows_look(p, caption, "the caption")); };
    if (auto shown = wait_until(s, "the finale's caption", caption_limit, caption_shown, &seen); !shown)
        return shown;
    if (shows_look(seen, hint, "the hint"))
        return testing::AssertionFailure() << "the Esc hint came with the caption; screenshot: "
                                           << save_shot(s, seen, "finale caption");
    std::cout << "finale: caption after " << seconds_since(start) << " s" << std::endl;
    auto hint_shown = [&](const image &p) { return bool(shows_look(p, hint, "the hint")); };
    if (auto shown = wait_until(s, "the finale's Esc hint", hint_limit, hint_shown, &seen); !shown)
        return shown;
    std::cout << "finale: hint after " << seconds_since(start) << " s" << std::endl;
    if (auto kept = shows_look(seen, caption, "the caption beside the hint"); !kept)
        return kept << "; screenshot: " << save_shot(s, seen, "finale hint");

    const int before = bars_width(seen);
    if (!hold_key(*s.display, "Escape"))
        return testing::AssertionFailure() << "xdotool could not hold Esc";
    auto closing = [&](const image &p) { return bars_width(p) >= before + bars_started; };
    if (auto begun = wait_until(s, "the closing bars after Esc", bars_limit, closing, &seen); !begun)
        return begun;

    // The window goes with the last bar step: the widest bars seen on the way.
    int widest = bars_width(seen);
    const auto deadline = clock_type::now() + exit_limit;
    while (!wait_for_exit(*s.game, 0ms).finished && clock_type::now() < deadline) {
        const image now = grab(s);
        if (const int width = bars_width(now); width > widest) {
            widest = width;
            seen = now;
        }
        std::this_thread::sleep_for(exit_poll);
    }
    if (auto ended = expect_clean_exit(s, 0ms); !ended)
        return ended;
    if (widest < bars_nearly_closed)
        return testing::AssertionFailure() << "the bars were seen " << widest << " columns wide at most; screenshot: "
                                           << save_shot(s, seen, "closing bars");
    return testing::AssertionSuccess();
}

// A start after the end: level 1 again, from the file the finale left.
void start_again(session &s)
{
    const std::string progress = s.game->directory + "/data.txt";
    game_setup setup;
    setup.progress = read_text(progress);
    std::string why;
    s.game = start_game(*s.display, setup, s.folder + "/next_start", why);
    ASSERT_TRUE(s.game) << why;
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening seen;
    ASSERT_TRUE(play_to_first_level(s, seen));
    EXPECT_TRUE(shows_level_banner(seen.dealt, 1)) << save_shot(s, seen.dealt, "next start");
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", level_count + 1)) << "Esc at level 1 saved";
}

// Starts the game with `level` saved (no file for level 1) and plays through
// the opening screens to that level's dealt board.
testing::AssertionResult open_at_level(session &s, int level, image &dealt)
{
    game_setup setup;
    if (level > 1)
        setup.progress = progress_text(level);
    if (auto started = start_session(s, display_depth, setup); !started)
        return started;
    if (auto found = find_game_window(s, window_limit); !found)
        return found;
    opening seen;
    if (auto opened = play_to_first_level(s, seen); !opened)
        return opened;
    dealt = seen.dealt;
    if (auto banner = shows_level_banner(dealt, level); !banner)
        return banner << "; screenshot: " << save_shot(s, dealt, "first level");
    return testing::AssertionSuccess();
}

// Plays levels first..last from the dealt board of the first: each one read,
// solved, its moves logged and its complete screen clicked away; `dealt`
// ends as the board of the level after the last.
testing::AssertionResult play_levels(session &s, int first, int last, image &dealt)
{
    for (int level = first; level <= last; ++level) {
        if (level > first)
            if (auto deal = wait_for_deal(s, level, dealt); !deal)
                return deal;
        level_log log;
        log.level = level;
        if (auto solved = solve_level(s, dealt, log); !solved)
            return solved << "\n" << describe(log);
        std::cout << describe(log) << std::endl;
        if (auto finished = finish_level(s, level); !finished)
            return finished;
    }
    return testing::AssertionSuccess();
}

void play_game_from(int first_level)
{
    const auto start = clock_type::now();
    session s;
    image dealt;
    ASSERT_TRUE(open_at_level(s, first_level, dealt));
    ASSERT_TRUE(check_speed_cycle(s));
    ASSERT_TRUE(play_levels(s, first_level, level_count, dealt));
    ASSERT_TRUE(watch_finale(s));
    ASSERT_TRUE(holds_level(s.game->directory + "/data.txt", level_count + 1));
    std::cout << "levels " << first_level << ".." << level_count << " and the finale: " << seconds_since(start)
              << " s" << std::endl;
    start_again(s);
}

// A few levels in a row from a saved one, then Esc and a clean exit: the
// run tests/valgrind/levels.sh watches, reading the game's heap each time a
// finished level is saved.
constexpr int few_levels_first = 2;
constexpr int few_levels_count = 4;

TEST(whole_game, DISABLED_a_few_levels_then_esc)
{
    session s;
    image dealt;
    ASSERT_TRUE(open_at_level(s, few_levels_first, dealt));
    const int last = few_levels_first + few_levels_count - 1;
    ASSERT_TRUE(play_levels(s, few_levels_first, last, dealt));
    ASSERT_TRUE(wait_for_deal(s, last + 1, dealt));
    ASSERT_TRUE(move_to(s, idle_point));
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, valgrind_exit_limit));
    EXPECT_TRUE(holds_level(s.game->directory + "/data.txt", last + 1));
}

TEST(whole_game, last_two_levels_the_finale_and_a_fresh_start)
{
    play_game_from(level_count - 1);
}

TEST(whole_game, DISABLED_every_level_from_the_first)
{
    play_game_from(1);
}

}  // namespace
