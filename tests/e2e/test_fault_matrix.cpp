// SPDX-License-Identifier: MIT
// Every data file in turn missing, empty, cut in half and replaced by
// garbage. Pictures and fonts, all of them checked before the title, stop
// the game with a message naming the file and a non-zero status, and so do
// whole files unfit for their use; sounds, music and the text file leave it
// running. A FIFO, a folder or a link to /dev/zero where the text or the
// progress file should be counts as no file. No case may end in a signal or
// hang. The damaged copies of one file run at once, each game on a display
// of its own.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <random>
#include <vector>

#include "game_screen.h"
#include "odd_data.h"
#include "progress_file.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr int test_depth = 16;
constexpr size_t garbage_bytes = 4096;
constexpr size_t huge_line_bytes = 10 << 20;

enum class fault { missing, empty, cut_in_half, garbage, fifo, folder, dev_zero_link, huge_line };
using faults = std::vector<fault>;
const faults all_faults{fault::missing, fault::empty, fault::cut_in_half, fault::garbage};
const faults not_a_file{fault::fifo, fault::folder, fault::dev_zero_link};

const char *name_of(fault f)
{
    switch (f) {
    case fault::missing: return "missing";
    case fault::empty: return "empty";
    case fault::cut_in_half: return "cut_in_half";
    case fault::garbage: return "garbage";
    case fault::fifo: return "fifo";
    case fault::folder: return "folder";
    case fault::dev_zero_link: return "dev_zero_link";
    case fault::huge_line: return "huge_line";
    }
    return "?";
}

// The same bytes on every run, so a failure can be repeated.
std::string garbage()
{
    std::mt19937 random(20261217);
    std::string bytes(garbage_bytes, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

game_setup damaged(const std::string &file, fault f)
{
    game_setup setup;
    switch (f) {
    case fault::missing: setup.left_out = {file}; break;
    case fault::empty: setup.replaced = {{file, ""}}; break;
    case fault::cut_in_half: {
        const std::string whole = read_text(data_path(file));
        setup.replaced = {{file, whole.substr(0, whole.size() / 2)}};
        break;
    }
    case fault::garbage: setup.replaced = {{file, garbage()}}; break;
    case fault::fifo: setup.stood_in = {{file, stand_in::fifo}}; break;
    case fault::folder: setup.stood_in = {{file, stand_in::folder}}; break;
    case fault::dev_zero_link: setup.stood_in = {{file, stand_in::dev_zero_link}}; break;
    case fault::huge_line: {
        // The second line, the first one shown, grown to megabytes.
        const std::string whole = read_text(data_path(file));
        const size_t second = whole.find('\n') + 1;
        setup.replaced = {{file, whole.substr(0, second) + std::string(huge_line_bytes, 'W') + whole.substr(second)}};
        break;
    }
    }
    return setup;
}

struct damaged_game
{
    fault kind;
    session s;
};

// The faults of one file started at once, each game with its own display
// and folder; they run while the test looks at them one by one.
testing::AssertionResult start_damaged_games(const std::string &file, const faults &kinds,
                                             std::vector<damaged_game> &games)
{
    games = std::vector<damaged_game>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        damaged_game &g = games[i];
        g.kind = kinds[i];
        std::string why;
        g.s.folder = test_folder() + "/" + name_of(g.kind);
        g.s.display = start_x_display(test_depth, why);
        if (g.s.display)
            g.s.game = start_game(*g.s.display, damaged(file, g.kind), g.s.folder, why);
        if (!g.s.game)
            return testing::AssertionFailure() << name_of(g.kind) << ": " << why;
    }
    return testing::AssertionSuccess();
}

// Stopped by itself, with a status, not a signal, and the file named.
testing::AssertionResult stopped_naming(damaged_game &g, const std::string &file,
                                        std::chrono::milliseconds limit)
{
    const game_exit e = wait_for_exit(*g.s.game, limit);
    const std::string err = read_text(g.s.game->stderr_path);
    auto failure = [&] {
        return testing::AssertionFailure() << file << " " << name_of(g.kind) << ": the game is " << describe(e)
                                           << "; stderr:\n" << err;
    };
    if (!e.finished || e.signalled || e.code == 0)
        return failure();
    if (err.find(file) == std::string::npos)
        return failure() << "(the message does not name the file)";
    return testing::AssertionSuccess();
}

// "grafika/F12.pcx" -> "grafika_F12_pcx"
std::string file_case_name(const testing::TestParamInfo<const char *> &p)
{
    std::string name = p.param;
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

region title_line_area(int line)
{
    return {title_lines_at.x, title_line_y(line), screen_width - title_lines_at.x, title_line_step};
}

int typed_pixels(const image &p, int line)
{
    return count_pixels(p, title_line_area(line), title_line_colour);
}

// The title's first line being typed: the game got through its start-up.
bool title_typing(const image &p)
{
    return typed_pixels(p, 1) > 0;
}

// --- pictures and fonts read at start-up ----------------------------------------

testing::AssertionResult stop_on_every_fault(const std::string &file, const faults &kinds)
{
    std::vector<damaged_game> games;
    if (auto started = start_damaged_games(file, kinds, games); !started)
        return started;
    testing::AssertionResult result = testing::AssertionSuccess();
    for (damaged_game &g : games)
        if (auto stopped = stopped_naming(g, file, failure_limit); !stopped)
            result = stopped;
    return result;
}

class start_up_font : public testing::TestWithParam<const char *>
{
};

TEST_P(start_up_font, any_fault_stops_the_game_with_a_message_naming_it)
{
    EXPECT_TRUE(stop_on_every_fault(GetParam(), all_faults));
}

INSTANTIATE_TEST_SUITE_P(data, start_up_font,
                         testing::Values("grafika/F12.pcx", "grafika/F16.pcx", "grafika/F18.pcx"),
                         file_case_name);

class start_up_picture : public testing::TestWithParam<const char *>
{
};

TEST_P(start_up_picture, any_fault_stops_the_game_with_a_message_naming_it)
{
    EXPECT_TRUE(stop_on_every_fault(GetParam(), all_faults));
}

INSTANTIATE_TEST_SUITE_P(data, start_up_picture,
                         testing::Values("grafika/kes_wstep.bmp", "grafika/kes_tlo.bmp", "grafika/kes_tlo1.bmp",
                                         "grafika/kes_abc.bmp", "grafika/kes_strzalka.bmp"),
                         file_case_name);

class not_a_file_at : public testing::TestWithParam<const char *>
{
};

TEST_P(not_a_file_at, stops_the_game_at_once_with_a_message_naming_it)
{
    EXPECT_TRUE(stop_on_every_fault(GetParam(), not_a_file));
}

INSTANTIATE_TEST_SUITE_P(data, not_a_file_at, testing::Values("grafika/kes_abc.bmp", "grafika/F16.pcx"),
                         file_case_name);

// --- whole files unfit for their use ------------------------------------------------

// Far below the gigabytes a 16384 x 16384 picture would take.
constexpr long refused_memory_kb = 200 * 1024;

struct unfit_file
{
    const char *name;
    const char *file;
    std::string content;
};

// Each started at once; each must stop the game before its title, naming its
// file, without the memory its header asks for.
TEST(unfit_files, stop_the_game_before_the_title_naming_the_file)
{
    const std::vector<unfit_file> cases{
        {"sprite_sheet_smaller_than_its_regions", "grafika/kes_abc.bmp",
         plain_bmp(sprite_sheet_min_width - 8, sprite_sheet_min_height)},
        {"background_of_another_size", "grafika/kes_tlo.bmp", plain_bmp(screen_width, screen_height / 2)},
        {"run_length_bomb_as_the_finale", "grafika/kes_tlo1.bmp", run_length_bomb_bmp(16384, 16384)},
        {"pointer_as_big_as_the_screen", "grafika/kes_strzalka.bmp", plain_bmp(screen_width, screen_height)},
        {"count_glyphs_ten_times_too_big", "grafika/F18.pcx", blocky_font_pcx(100, 150)},
        {"level_number_font_too_tall", "grafika/F12.pcx", read_text(data_path("grafika/F18.pcx"))},
        {"speed_digit_font_too_wide", "grafika/F16.pcx", blocky_font_pcx(40, 20)},
    };
    std::vector<damaged_game> games(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        game_setup setup;
        setup.replaced = {{cases[i].file, cases[i].content}};
        std::string why;
        session &s = games[i].s;
        s.folder = test_folder() + "/" + cases[i].name;
        s.display = start_x_display(test_depth, why);
        ASSERT_TRUE(s.display) << why;
        s.game = start_game(*s.display, setup, s.folder, why);
        ASSERT_TRUE(s.game) << why;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(stopped_naming(games[i], cases[i].file, failure_limit));
        EXPECT_LT(games[i].s.game->peak_memory_kb, refused_memory_kb);
    }
}

// --- a picture gone while playing -----------------------------------------------------

// Checked at start-up, the game background is read again when the rules
// page is left: gone by then, the game says it cannot go on, and the saved
// progress stays as it was.
TEST(game_background_file, removed_while_playing_stops_the_game_and_keeps_the_progress)
{
    const std::string file = "grafika/kes_tlo.bmp";
    const std::string progress = progress_text(4);
    session s;
    game_setup setup;
    setup.progress = progress;
    ASSERT_TRUE(start_session(s, test_depth, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_EQ(std::remove((s.game->directory + "/" + file).c_str()), 0);
    ASSERT_TRUE(wait_until(s, "the curtain over the title's DALEJ", screen_limit, continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));

    damaged_game g{fault::missing, std::move(s)};
    EXPECT_TRUE(stopped_naming(g, file, failure_limit));
    const std::string err = read_text(g.s.game->stderr_path);
    EXPECT_NE(err.find("cannot go on"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot start"), std::string::npos) << err;
    EXPECT_EQ(read_text(g.s.game->directory + "/data.txt"), progress);
}

// --- sounds and music: silence ------------------------------------------------------

class sound_file : public testing::TestWithParam<const char *>
{
};

// The game comes up and plays its title; the test's own SIGKILL ends it.
TEST_P(sound_file, any_fault_leaves_the_game_running)
{
    std::vector<damaged_game> games;
    ASSERT_TRUE(start_damaged_games(GetParam(), all_faults, games));
    for (damaged_game &g : games) {
        ASSERT_TRUE(find_game_window(g.s, crowded_window_limit)) << name_of(g.kind);
        EXPECT_TRUE(wait_until(g.s, std::string("the title typed with ") + name_of(g.kind) + " " + GetParam(),
                               first_line_limit, title_typing));
    }
}

INSTANTIATE_TEST_SUITE_P(data, sound_file,
                         testing::Values("muz/snd1.wav", "muz/muz1.kes", "muz/muz2.kes", "muz/muz3.kes",
                                         "muz/muz4.kes", "muz/muz5.kes", "muz/muz6.kes", "muz/muz7.kes"),
                         file_case_name);

// --- the text file: empty slots ---------------------------------------------------

// Missing, empty or not a file at all, the title shows nothing but its
// credit line; cut, garbled or with a line of megabytes, whatever lines there
// are, but the title comes to its end.
testing::AssertionResult title_ends_with_its_credit_line(const faults &kinds)
{
    std::vector<damaged_game> games;
    if (auto started = start_damaged_games("tekst.txt", kinds, games); !started)
        return started;
    for (damaged_game &g : games) {
        if (auto found = find_game_window(g.s, crowded_window_limit); !found)
            return found << " (" << name_of(g.kind) << ")";
        image title;
        if (auto pressed = press_continue(g.s, title); !pressed)
            return pressed << " (" << name_of(g.kind) << ")";
        const std::string shot = save_shot(g.s, title, "title");
        if (typed_pixels(title, credit_slot) == 0)
            return testing::AssertionFailure() << name_of(g.kind) << ": no credit line; " << shot;
        const bool no_text = g.kind == fault::missing || g.kind == fault::empty ||
                             std::find(not_a_file.begin(), not_a_file.end(), g.kind) != not_a_file.end();
        if (g.kind == fault::huge_line && typed_pixels(title, 1) == 0)
            return testing::AssertionFailure() << "huge_line: the long line not shown; " << shot;
        for (int line = 1; no_text && line < credit_slot; ++line)
            if (typed_pixels(title, line) != 0)
                return testing::AssertionFailure() << name_of(g.kind) << ": line " << line << " shown; " << shot;
    }
    return testing::AssertionSuccess();
}

TEST(text_file, any_fault_leaves_the_title_with_its_credit_line)
{
    EXPECT_TRUE(title_ends_with_its_credit_line(all_faults));
}

TEST(text_file, not_a_file_or_a_huge_line_leaves_the_title_with_its_credit_line)
{
    faults kinds = not_a_file;
    kinds.push_back(fault::huge_line);
    EXPECT_TRUE(title_ends_with_its_credit_line(kinds));
}

// --- the progress file: level 1 ---------------------------------------------------

TEST(progress_file, not_a_file_starts_the_game_at_level_one)
{
    std::vector<damaged_game> games;
    ASSERT_TRUE(start_damaged_games("data.txt", not_a_file, games));
    for (damaged_game &g : games) {
        ASSERT_TRUE(find_game_window(g.s, crowded_window_limit)) << name_of(g.kind);
        opening seen;
        ASSERT_TRUE(play_to_first_level(g.s, seen)) << name_of(g.kind);
        EXPECT_TRUE(shows_level_banner(seen.dealt, 1)) << name_of(g.kind) << "; " << save_shot(g.s, seen.dealt, "dealt");
    }
}

// --- a few faults played through to a clean end -----------------------------------

struct played_fault
{
    const char *name;
    const char *file;
    fault kind;
};

// A damaged click and group track sound on the first level's drags and
// start; Esc must still end the game with status 0.
TEST(damaged_audio_and_text, the_first_level_is_dealt_and_esc_ends_the_game_cleanly)
{
    const std::array<played_fault, 3> cases{{
        {"click missing", "muz/snd1.wav", fault::missing},
        {"first group track garbled", "muz/muz2.kes", fault::garbage},
        {"text empty", "tekst.txt", fault::empty},
    }};
    std::array<session, cases.size()> sessions;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string why;
        session &s = sessions[i];
        s.folder = test_folder() + "/" + std::to_string(i);
        s.display = start_x_display(test_depth, why);
        ASSERT_TRUE(s.display) << why;
        s.game = start_game(*s.display, damaged(cases[i].file, cases[i].kind), s.folder, why);
        ASSERT_TRUE(s.game) << why;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        session &s = sessions[i];
        ASSERT_TRUE(find_game_window(s, crowded_window_limit)) << cases[i].name;
        opening seen;
        ASSERT_TRUE(play_to_first_level(s, seen)) << cases[i].name;
        ASSERT_TRUE(press_key(*s.display, "Escape"));
        EXPECT_TRUE(expect_clean_exit(s, exit_limit)) << cases[i].name;
        release_key(*s.display, "Escape");
    }
}
}  // namespace
