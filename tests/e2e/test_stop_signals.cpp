// SPDX-License-Identifier: MIT
// The game asked to stop from outside, in the opening screens and in a level:
// it leaves at once with the shell's status for that signal, 128 + n, never
// killed by it and never aborting on the way out.
#include <csignal>

#include "game_screen.h"
#include "time_limits.h"

namespace
{
struct stop_case
{
    const char *name;
    int signal_number;
    bool in_level;  // else while the title is typed
};

void PrintTo(const stop_case &c, std::ostream *out)
{
    *out << c.name;
}

class asked_to_stop : public testing::TestWithParam<stop_case>
{
};

TEST_P(asked_to_stop, leaves_at_once_with_the_signals_status)
{
    const stop_case &c = GetParam();
    session s;
    ASSERT_TRUE(start_session(s, 16));
    ASSERT_TRUE(find_game_window(s, window_limit));
    if (c.in_level) {
        opening seen;
        ASSERT_TRUE(play_to_first_level(s, seen));
    }
    ASSERT_EQ(kill(s.game->pid, c.signal_number), 0);
    const game_exit e = wait_for_exit(*s.game, signal_exit_limit);
    ASSERT_TRUE(e.finished) << "still running " << signal_exit_limit.count() << " s after the signal";
    EXPECT_FALSE(e.signalled) << describe(e);
    EXPECT_EQ(e.code, 128 + c.signal_number) << describe(e);
}

INSTANTIATE_TEST_SUITE_P(signal, asked_to_stop,
                         testing::Values(stop_case{"term_in_title", SIGTERM, false},
                                         stop_case{"term_in_level", SIGTERM, true},
                                         stop_case{"interrupt_in_level", SIGINT, true},
                                         stop_case{"hangup_in_title", SIGHUP, false}),
                         [](const testing::TestParamInfo<stop_case> &p) { return p.param.name; });

}  // namespace
