// SPDX-License-Identifier: MIT
// A broken data directory: the game stops with a message naming the file,
// with a non-zero status, and never crashes or hangs.
#include <unistd.h>

#include <cstdint>

#include "odd_data.h"
#include "session.h"
#include "time_limits.h"

namespace
{
constexpr int test_depth = 16;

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

class broken_start : public testing::TestWithParam<broken_data>
{
};

TEST_P(broken_start, stops_with_a_message_naming_the_file)
{
    session s;
    ASSERT_TRUE(start_session(s, test_depth, GetParam().setup));
    const game_exit e = wait_for_exit(*s.game, failure_limit);
    const std::string err = read_text(s.game->stderr_path);
    ASSERT_TRUE(e.finished) << "the game still runs after " << failure_limit.count() << " s";
    EXPECT_FALSE(e.signalled) << describe(e) << "; stderr:\n" << err;
    EXPECT_NE(e.code, 0) << "stderr:\n" << err;
    EXPECT_NE(err.find(GetParam().named_file), std::string::npos)
        << "stderr does not name " << GetParam().named_file << ":\n" << err;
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

    std::optional<x_window> message;
    const auto deadline = std::chrono::steady_clock::now() + message_limit;
    while (!message && std::chrono::steady_clock::now() < deadline && !wait_for_exit(*s.game, 50ms).finished)
        message = find_window(*s.display, "xmessage");
    ASSERT_TRUE(message) << "no message window; the game is " << describe(wait_for_exit(*s.game, 0ms))
                         << "; stderr:\n" << read_text(s.game->stderr_path);
    const image shown = grab_window(*s.display, *message, {0, 0, message->width, message->height});
    const std::string shot = save_shot(s, shown, "message window");
    EXPECT_FALSE(wait_for_exit(*s.game, 1s).finished) << "the game did not wait for the message";

    request_close(*s.display, *message);
    const game_exit e = wait_for_exit(*s.game, failure_limit);
    ASSERT_TRUE(e.finished) << "the game still runs after its message was closed; " << shot;
    EXPECT_FALSE(e.signalled) << describe(e);
    EXPECT_NE(e.code, 0);
    EXPECT_NE(read_text(s.game->stderr_path).find("grafika/kes_abc.bmp"), std::string::npos);
}
}  // namespace
