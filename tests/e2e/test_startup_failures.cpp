// SPDX-License-Identifier: MIT
// A broken data directory: the game stops with a message naming the file,
// with a non-zero status, and never crashes or hangs.
#include <unistd.h>

#include <cstdint>
#include <sstream>

#include "odd_data.h"
#include "session.h"
#include "time_limits.h"

namespace
{
constexpr int test_depth = 16;
// Long enough to see that the game waits for its message to be dismissed.
constexpr auto message_wait = 1s;

struct broken_data
{
    const char *name;
    game_setup setup;
    const char *named_file;  // the file the message must name
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const broken_data &c, std::ostream *out)
{
    *out << c.name;
}


std::vector<broken_data> broken_data_cases()
{
    const std::string font = "grafika/F16.pcx";
    const std::string cut_font = read_text(data_path(font)).substr(0, 100);
    return {
        {"sprite_sheet_missing", {std::nullopt, {"grafika/kes_abc.bmp"}, {}, {}, {}, {}}, "grafika/kes_abc.bmp"},
        {"font_cut_short", {std::nullopt, {}, {{font, cut_font}}, {}, {}, {}}, "grafika/F16.pcx"},
        {"font_not_a_picture", {std::nullopt, {}, {{font, "not a picture\n"}}, {}, {}, {}}, "grafika/F16.pcx"},
        {"font_without_glyph_boxes", {std::nullopt, {}, {{font, blank_pcx(64, 16)}}, {}, {}, {}}, "grafika/F16.pcx"},
    };
}

// A message window of the game's, found by its title and seen to hold the
// game. A picture of it goes among the test's artifacts, its path in `shot`.
testing::AssertionResult message_waits(session &s, const std::string &title, bool dialog, x_window &found,
                                       std::string &shot)
{
    std::optional<x_window> message;
    const auto deadline = std::chrono::steady_clock::now() + message_limit;
    while (!message && std::chrono::steady_clock::now() < deadline && !wait_for_exit(*s.game, 50ms).finished) {
        message = find_window(*s.display, title);
        if (message && dialog && !is_dialog(*s.display, *message))
            message.reset();
    }
    if (!message)
        return testing::AssertionFailure() << "no message window titled \"" << title << "\"; the game is "
                                           << describe(wait_for_exit(*s.game, 0ms)) << "; stderr:\n"
                                           << read_text(s.game->stderr_path);
    shot = save_shot(s, grab_window(*s.display, *message, {0, 0, message->width, message->height}),
                     "message window");
    if (wait_for_exit(*s.game, message_wait).finished)
        return testing::AssertionFailure() << "the game did not wait for its message; " << shot;
    found = *message;
    return testing::AssertionSuccess();
}

// Wine traces the text of each message box it makes, on a channel of its
// own, into the game's stderr: kept apart from what the game writes there.
const char message_box_trace[] = "trace:msgbox:MSGBOX_OnInit";

struct game_output
{
    std::string said;      // the game's own lines
    std::string box_text;  // Wine's trace of its message boxes
};

game_output output_of(const game_run &run)
{
    game_output out;
    std::istringstream lines(read_text(run.stderr_path));
    for (std::string line; std::getline(lines, line);)
        (line.find(message_box_trace) != std::string::npos ? out.box_text : out.said) += line + "\n";
    return out;
}

class broken_start : public testing::TestWithParam<broken_data>
{
};

// On Linux the tests leave xmessage off the game's PATH, so the message
// goes to stderr alone; the Windows game shows the library's message box,
// titled as its window, and waits until Enter dismisses it.
TEST_P(broken_start, stops_with_a_message_naming_the_file)
{
    game_setup setup = GetParam().setup;
    if (windows_game())
        setup.environment.push_back("WINEDEBUG=-all,+msgbox");
    session s;
    ASSERT_TRUE(start_session(s, test_depth, setup));
    const std::string file = GetParam().named_file;
    if (windows_game()) {
        x_window box;
        std::string shot;
        ASSERT_TRUE(message_waits(s, game_title, true, box, shot));
        const game_output shown = output_of(*s.game);
        EXPECT_NE(shown.box_text.find(file), std::string::npos)
            << "the message box does not name " << file << "; " << shot << "; Wine traced:\n" << shown.box_text;
        EXPECT_NE(shown.said.find(file), std::string::npos)
            << "stderr does not name " << file << " while the box waits:\n" << shown.said;
        ASSERT_TRUE(hold_key(*s.display, "Return"));
    }
    const game_exit e = wait_for_exit(*s.game, failure_limit);
    const std::string err = output_of(*s.game).said;
    ASSERT_TRUE(e.finished) << "the game still runs after " << failure_limit.count() << " s";
    EXPECT_FALSE(e.signalled) << describe(e) << "; stderr:\n" << err;
    EXPECT_NE(e.code, 0) << "stderr:\n" << err;
    EXPECT_NE(err.find(file), std::string::npos) << "stderr does not name " << file << ":\n" << err;
}

INSTANTIATE_TEST_SUITE_P(data, broken_start, testing::ValuesIn(broken_data_cases()),
                         [](const testing::TestParamInfo<broken_data> &p) { return p.param.name; });

// Where xmessage is on the PATH, Allegro shows the message in a window of
// its own and the game waits until the player dismisses it.
TEST(broken_start_with_xmessage, waits_until_the_message_is_dismissed)
{
    if (access("/usr/bin/xmessage", X_OK) != 0)
        GTEST_SKIP() << "xmessage is not installed";
    session s;
    game_setup setup;
    setup.left_out = {"grafika/kes_abc.bmp"};
    setup.environment = {"PATH=/usr/bin:/bin"};
    ASSERT_TRUE(start_session(s, test_depth, setup));

    x_window message;
    std::string shot;
    ASSERT_TRUE(message_waits(s, "xmessage", false, message, shot));
    request_close(*s.display, message);
    const game_exit e = wait_for_exit(*s.game, failure_limit);
    ASSERT_TRUE(e.finished) << "the game still runs after its message was closed; " << shot;
    EXPECT_FALSE(e.signalled) << describe(e);
    EXPECT_NE(e.code, 0);
    EXPECT_NE(read_text(s.game->stderr_path).find("grafika/kes_abc.bmp"), std::string::npos);
}
}  // namespace
