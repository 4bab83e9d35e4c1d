// SPDX-License-Identifier: MIT
// The game in each of its languages: the title's and the rules page's words
// as the window shows them, against the same words drawn with the game's own
// font; L switching the pages at once and the choice kept for the next game;
// a language whose files are damaged giving way to Polish with one line.
#include <algorithm>
#include <fstream>

#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "expected_look.h"
#include "game_screen.h"
#include "input.h"
#include "progress_file.h"
#include "resources/languages.h"
#include "screens/finale.h"
#include "screens/title.h"
#include "time_limits.h"

namespace
{
constexpr char text_font[] = "grafika/F16.pcx";

// Where each page's text may stand: the title's lines end before the moon,
// the rules' lines before the lit windows; the last rules line's box and
// shadow reach below the step.
constexpr int font_f16_height = 24;
constexpr region title_text_area{title_lines_at.x, title_line_y(1), title_lines_right - title_lines_at.x,
                                 title_line_step * title_line_count};
constexpr region rules_text_area{rules_lines_at.x, rules_lines_at.y, rules_lines_right - rules_lines_at.x,
                                 rules_line_step * (rules_line_count - 1) + font_f16_height + 1};
constexpr region label_area{continue_frame_top_left.x + 1, continue_frame_top_left.y - 4,
                            continue_frame_bottom_right.x - continue_frame_top_left.x - 1,
                            continue_frame_bottom_right.y - continue_frame_top_left.y + 3};

constexpr screen_size qhd{2560, 1440};  // where the window takes scale 2
constexpr auto solving_drag_hold = 60ms;
constexpr auto caption_time = 1s;  // the caption comes with the pulse's 20th pass

const language_table &polish = *find_language("pl");
const language_table &english = *find_language("en");

look title_look(const language_table &l)
{
    std::vector<print> lines;
    for (int s = 1; s <= title_line_count; ++s)
        lines.push_back({s == credit_slot ? l.credit.text : l.title[s - 1].text,
                         {title_lines_at.x, title_line_y(s)},
                         title_line_colour});
    return prints_look(text_font, lines);
}

// Each line's shadow one pixel down-right, under the line.
look shadowed_look(const std::vector<print> &lines)
{
    std::vector<print> both;
    for (const print &p : lines)
        both.push_back({p.text, {p.at.x + 1, p.at.y + 1}, text_shadow_colour});
    both.insert(both.end(), lines.begin(), lines.end());
    return prints_look(text_font, both);
}

look rules_look(const language_table &l)
{
    std::vector<print> lines;
    for (int i = 0; i < rules_line_count; ++i)
        lines.push_back({l.rules[i].text, {rules_lines_at.x, rules_lines_at.y + rules_line_step * i},
                         rules_text_colour});
    return shadowed_look(lines);
}

// The label centred in its frame, as the game places it with the same font.
look label_look(const language_table &l)
{
    const point at{continue_label_x(text_width(text_font, l.continue_label.text)), continue_label_y};
    return shadowed_look({{l.continue_label.text, at, continue_label_colour}});
}

int pixels_of(const look &l, rgb colour)
{
    return int(std::count_if(l.begin(), l.end(), [&](const drawn_pixel &d) { return looks_like(d.colour, colour); }));
}

// The page shows the look, and no other pixel of the area has its text's
// colour: the words of another language are gone.
testing::AssertionResult shows_words(const image &picture, const look &expected, const region &area, rgb colour,
                                     const std::string &what)
{
    if (auto shown = shows_look(picture, expected, what); !shown)
        return shown;
    const int seen = count_pixels(picture, area, colour), drawn = pixels_of(expected, colour);
    if (seen != drawn)
        return testing::AssertionFailure() << what << ": " << seen << " pixels of its colour, " << drawn
                                           << " drawn by its words";
    return testing::AssertionSuccess();
}

// The window's pixels as they are, every picture pixel a block at the scale.
image grab_at_scale(const session &s)
{
    x_window unscaled = s.window;
    unscaled.scale = 1;
    return grab_window(*s.display, unscaled, {0, 0, screen_width * s.scale, screen_height * s.scale});
}

bool title_in(const image &p, const language_table &l)
{
    return shows_words(p, title_look(l), title_text_area, title_line_colour, "title") && continue_shown(p);
}

bool rules_in(const image &p, const language_table &l)
{
    return shows_words(p, rules_look(l), rules_text_area, rules_text_colour, "rules") && continue_shown(p);
}
}  // namespace

namespace
{
struct language_case
{
    const char *name;
    const language_table &expected;
    game_setup setup;
};

void PrintTo(const language_case &c, std::ostream *out)
{
    *out << c.name;
}

class each_language : public testing::TestWithParam<language_case>
{
};

TEST_P(each_language, shows_its_title_rules_and_label_as_the_game_font_draws_them)
{
    const language_case &c = GetParam();
    session s;
    s.screen = qhd;
    s.scale = 2;
    ASSERT_TRUE(start_session(s, 24, c.setup));
    ASSERT_TRUE(find_game_window(s, window_limit));

    image title, rules;
    ASSERT_TRUE(wait_until(s, "the title typed", title_limit, [&](const image &p) { return title_in(p, c.expected); },
                           &title));
    save_shot(s, grab_at_scale(s), "title at 2x");
    EXPECT_TRUE(shows_look(title, label_look(c.expected), "the continue label"));
    EXPECT_TRUE(shows_words(title, label_look(c.expected), label_area, continue_label_colour, "the label alone"));

    ASSERT_TRUE(press_continue(s, title));
    ASSERT_TRUE(wait_until(s, "the curtain over the title's button", screen_limit,
                           [](const image &p) { return !continue_shown(p); }));
    ASSERT_TRUE(wait_until(s, "the rules page", screen_limit, [&](const image &p) { return rules_in(p, c.expected); },
                           &rules));
    save_shot(s, grab_at_scale(s), "rules at 2x");
    EXPECT_TRUE(shows_look(rules, label_look(c.expected), "the continue label"));

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// The option over a kept choice, and the desktop's language when nothing
// else chooses.
INSTANTIATE_TEST_SUITE_P(
    start, each_language,
    testing::Values(language_case{"polish_by_option_over_the_kept_setting", polish,
                                  {.replaced = {{"settings.txt", "language = en\n"}}, .arguments = {"--language", "pl"}}},
                    language_case{"english_from_the_desktop", english,
                                  {.environment = {"LANGUAGE=en_GB:pl", "LANG=en_GB.UTF-8"}}},
                    // Windows' display language decides there (Wine takes
                    // it from LC_ALL); LANGUAGE does on Linux.
                    language_case{"the_display_language_on_windows_language_elsewhere",
                                  windows_game() ? polish : english,
                                  {.environment = {"LC_ALL=pl_PL.UTF-8", "LANGUAGE=en"}}}),
    [](const testing::TestParamInfo<language_case> &i) { return std::string(i.param.name); });

// Typing the title, L turns it English at once: the lines typed so far are
// shown again in English and the typing goes on in English. Waiting on the
// button, L turns it back; on the rules page, English again. The last choice
// is kept, and the next game opens in it although the desktop is Polish.
TEST(language_key, switches_the_title_and_rules_at_once_and_the_choice_is_kept)
{
    session s;
    ASSERT_TRUE(start_session(s, 16));
    ASSERT_TRUE(find_game_window(s, window_limit));
    const region first_line{title_lines_at.x, title_line_y(1), title_lines_right - title_lines_at.x, title_line_step};
    ASSERT_TRUE(wait_until(s, "the title's first line typed", first_line_limit,
                           [&](const image &p) { return count_pixels(p, first_line, title_line_colour) > 0; }));
    ASSERT_TRUE(tap_key(*s.display, "l"));
    image seen;
    ASSERT_TRUE(wait_until(s, "the title typed in English", title_limit,
                           [](const image &p) { return title_in(p, english); }, &seen));
    save_shot(s, seen, "title switched while typing");
    EXPECT_TRUE(shows_look(seen, label_look(english), "NEXT"));

    ASSERT_TRUE(tap_key(*s.display, "l"));
    ASSERT_TRUE(wait_until(s, "the title back in Polish", screen_limit,
                           [](const image &p) { return title_in(p, polish); }, &seen));
    EXPECT_TRUE(shows_words(seen, label_look(polish), label_area, continue_label_colour, "DALEJ alone"))
        << save_shot(s, seen, "title switched back");

    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the rules page", screen_limit + screen_limit,
                           [](const image &p) { return rules_in(p, polish); }));
    ASSERT_TRUE(tap_key(*s.display, "l"));
    ASSERT_TRUE(wait_until(s, "the rules page in English", screen_limit,
                           [](const image &p) { return rules_in(p, english); }, &seen));
    EXPECT_TRUE(shows_words(seen, label_look(english), label_area, continue_label_colour, "NEXT alone"))
        << save_shot(s, seen, "rules switched");

    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    ASSERT_TRUE(expect_clean_exit(s, exit_limit));
    const std::string kept = read_text(s.game->directory + "/settings.txt");
    EXPECT_NE(kept.find("\nlanguage = en\n"), std::string::npos) << kept;

    session next;
    ASSERT_TRUE(start_session(next, 16, {.replaced = {{"settings.txt", kept}}}, test_folder() + "/next"));
    ASSERT_TRUE(find_game_window(next, window_limit));
    ASSERT_TRUE(wait_until(next, "the next game's title in English", title_limit,
                           [](const image &p) { return title_in(p, english); }));
    ASSERT_TRUE(hold_key(*next.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(next, exit_limit));
}

// The words drawn into each language's sprite sheet and the finale's hint:
// the last level solved, its complete screen, then the finale's closing word
// and the hint under it, each the language's own.
class pictures_of : public testing::TestWithParam<const language_table *>
{
};

TEST_P(pictures_of, the_level_complete_screen_and_the_finale_speak_the_language)
{
    const language_table &l = *GetParam();
    const int row = turnable_row(level_patterns[level_count - 1]);
    ASSERT_GE(row, 0);
    game_setup setup;
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + row_turned_right(row)};
    setup.progress = progress_text(level_count);
    setup.arguments = {"--language", l.code};
    session s;
    ASSERT_TRUE(start_session(s, 16, setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    opening o;
    ASSERT_TRUE(play_to_first_level(s, o));
    save_shot(s, o.dealt, "level");
    ASSERT_TRUE(drag_line(s, line_move::row_left, row, solving_drag_hold));
    ASSERT_TRUE(wait_until(s, "the last level's pulse", pulse_limit, pulsing));
    std::this_thread::sleep_for(caption_time);
    save_shot(s, grab(s), "level complete");
    ASSERT_TRUE(click_at(s, idle_point));

    const std::string sheet = language_file(l, sprite_sheet_file);
    const look word = sprite_look(finale_caption_sprite, finale_caption_at, sheet);
    const look hint = text_look("grafika/F12.pcx", esc_hint_at, esc_hint_colour, l.escape_hint.text);
    image seen;
    ASSERT_TRUE(wait_until(s, "the finale's closing word", caption_limit,
                           [&](const image &p) { return bool(shows_look(p, word, "the word")); }, &seen));
    ASSERT_TRUE(wait_until(s, "the Esc hint", hint_limit,
                           [&](const image &p) { return bool(shows_look(p, hint, "the hint")); }, &seen));
    save_shot(s, seen, "finale");
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit + bars_limit));
}

INSTANTIATE_TEST_SUITE_P(each, pictures_of, testing::ValuesIn(languages().begin(), languages().end()),
                         [](const testing::TestParamInfo<const language_table *> &i) {
                             return std::string(i.param->code);
                         });

struct damage_case
{
    const char *name;
    game_setup setup;
    const char *file;  // the one the game names
};

void PrintTo(const damage_case &c, std::ostream *out)
{
    *out << c.name;
}

class damaged_language : public testing::TestWithParam<damage_case>
{
};

TEST_P(damaged_language, gives_one_line_and_the_game_in_polish)
{
    const damage_case &c = GetParam();
    session s;
    ASSERT_TRUE(start_session(s, 16, c.setup));
    ASSERT_TRUE(find_game_window(s, window_limit));
    ASSERT_TRUE(wait_until(s, "the title typed in Polish", title_limit, [](const image &p) { return title_in(p, polish); }));
    // L has nowhere to go: the title stays Polish.
    ASSERT_TRUE(tap_key(*s.display, "l"));
    image seen;
    ASSERT_TRUE(still_picture(s, seen));
    EXPECT_TRUE(title_in(seen, polish)) << save_shot(s, seen, "after L");
    ASSERT_TRUE(hold_key(*s.display, "Escape"));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));

    const std::string said = read_text(s.game->stderr_path);
    const std::string line = std::string("kesmora: ") + c.file + " is missing or damaged, so the game is in polski, not English\n";
    EXPECT_EQ(said, line + line) << "once at the start, once for L";
}

INSTANTIATE_TEST_SUITE_P(
    files, damaged_language,
    testing::Values(damage_case{"text_missing", {.left_out = {"en/tekst.txt"}, .arguments = {"--language", "en"}},
                                "en/tekst.txt"},
                    damage_case{"text_not_utf8",
                                {.replaced = {{"en/tekst.txt", "HOW TO PLAY \xc5\r\n"}}, .arguments = {"--language", "en"}},
                                "en/tekst.txt"},
                    damage_case{"sheet_cut_short",
                                {.replaced = {{"en/grafika/kes_abc.bmp", "BM"}}, .environment = {"LANG=en_US.UTF-8"}},
                                "en/grafika/kes_abc.bmp"}),
    [](const testing::TestParamInfo<damage_case> &i) { return std::string(i.param.name); });
}  // namespace
