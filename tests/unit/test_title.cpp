// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loading.h"
#include "resources/audio.h"
#include "resources/music.h"
#include "resources/language_files.h"
#include "resources/languages.h"
#include "resources/text_slots.h"
#include "resources/utf8.h"
#include "screens/title.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

// A point inside the frame, one on its outline, one outside it.
constexpr point inside{400, 490};
// The left column of the frame, which spans columns 352 to 435 and rows 478 to 500. The outline
// counts as neither inside nor outside: it keeps whatever state the button had.
constexpr point on_outline{352, 490};
constexpr point outside{300, 300};

// Writes the global mouse state directly; it stays as set until the next call, so a button put
// down here remains down.
void set_pointer(point at, int buttons)
{
    mouse_x = at.x;
    mouse_y = at.y;
    mouse_b = buttons;
}

std::vector<std::pair<stream_call, float>> intro_calls;
// Streams are told apart by address, so calls on any other track are left out of the record.
void record_intro_call(const stream_handle &s, stream_call call, float value)
{
    if (&s == &intro_track)
        intro_calls.push_back({call, value});
}

// The screens load their pictures by relative names, from the data folder.
class Opening : public in_data_folder
{
protected:
    // Slots are blanked and the pointer is parked outside the frame with no button down, so that a
    // test sees only the text and clicks it sets up itself.
    void SetUp() override
    {
        use_headless_stage();
        title_picture = load_bmp("grafika/kes_wstep.bmp", default_palette);
        ASSERT_NE(title_picture, nullptr);
        for (std::string &slot : text_slots)
            slot.clear();
        set_pointer(outside, 0);
        intro_calls.clear();
    }
    // The hook, the pointer, the slots and background are globals that outlive the fixture.
    // background is reloaded because the rules test puts another picture in it.
    void TearDown() override
    {
        on_stream_call = nullptr;
        set_pointer(outside, 0);
        for (std::string &slot : text_slots)
            slot.clear();
        replace_picture(background, data_file("grafika/kes_tlo.bmp").c_str());
        destroy_bitmap(title_picture);
    }
    BITMAP *title_picture = nullptr;
};

// --- title ------------------------------------------------------------------

// Fills back_buffer with one colour just before the title lines are printed
// into it, so that every revealed pixel stands out on the screen; clicks
// "DALEJ" as soon as it waits.
int long_pauses;
int marker;
// Runs on each rest and tells the moments apart by length. The second 1000 ms rest is the last one
// before typing starts; a 2 ms rest means the continue button is waiting. The button's first pass
// sees the pointer outside, and its second takes the click.
void mark_back_buffer_and_click(unsigned ms)
{
    if (ms == 1000 && ++long_pauses == 2)
        clear_to_color(back_buffer, marker);
    if (ms == 2)
        set_pointer(inside, 1);
}

TEST_F(Opening, TitleTypesEachLineWithinItsStrip)
{
    // Each line tries an edge: an empty one, percent signs that must not act as a format, spaces
    // at both ends, repeated wide letters, single characters, and letters of two bytes.
    const char *lines[] = {"Kesmora", "", "100% pewne, %d razy", "  spacje  ", "W", "WWWWWWWWWWWW", "x",
                           "Zażółć gęślą jaźń", "7"};
    for (int s = 1; s <= 9; ++s)
        text_slots[s] = lines[s - 1];
    text_slots[10] = "this line is replaced";
    long_pauses = 0;
    marker = makecol(1, 254, 3);
    on_pause = mark_back_buffer_and_click;
    on_stream_call = record_intro_call;

    play_title_sequence();

    EXPECT_EQ(text_slots[10], home_language().credit.text);

    // back_buffer holds the lines as they stand, "%" included.
    BITMAP *expected = create_bitmap(800, 600);
    clear_to_color(expected, marker);
    for (int s = 1; s <= 10; ++s)
        textout_ex(expected, font_f16, text_slots[s].c_str(), 200, 125 + 25 * s, makecol(200, 180, 80), -1);
    EXPECT_TRUE(same_pixels(back_buffer, expected, 0, 0, 800, 600));
    destroy_bitmap(expected);

    // Only columns 200 .. 200 + 13n + 3 of the line's 25 rows reach the
    // screen, n its characters (not its bytes: "ż" is two).
    std::size_t characters = 0;
    // Line s fills rows 125 + 25s to 149 + 25s, so the ten lines cover rows 150 to 399. For
    // "Kesmora", n is 7 and columns 200 to 294 are revealed.
    for (int s = 1; s <= 10; ++s) {
        std::u32string decoded;
        ASSERT_TRUE(decode_utf8(text_slots[s], decoded));
        const int n = static_cast<int>(decoded.size());
        characters += n;
        const int y = 125 + 25 * s;
        for (int yy = y; yy < y + 25; ++yy)
            for (int x = 0; x < 800; ++x) {
                // Without n > 0 an empty line would be expected to reveal columns 200 to 203,
                // although nothing is typed for it.
                const bool revealed = n > 0 && x >= 200 && x <= 200 + 13 * n + 3;
                BITMAP *source = revealed ? back_buffer : title_picture;
                ASSERT_EQ(getpixel(screen, x, yy), getpixel(source, x, yy))
                    << "line " << s << " (" << n << " characters), pixel " << x << ", " << yy;
            }
    }
    // The heading picture ends at row 141.
    EXPECT_TRUE(same_pixels(screen, title_picture, 0, 142, 800, 8)) << "above the first line";
    EXPECT_TRUE(same_pixels(screen, title_picture, 0, 400, 800, 70)) << "below the last line";

    // Typing rests 3 ms for each of the 13 columns of a character, and an empty line adds no rest.
    // Comparing the whole list also fixes the order of the phases.
    std::vector<unsigned> expected_rests{1000, 1000};
    expected_rests.insert(expected_rests.end(), 13 * characters, 3);
    expected_rests.insert(expected_rests.end(), {1000, 2, 2});
    EXPECT_EQ(pause_calls, expected_rests);

    // The whole list is compared, so the volume and the single play must be set before the track
    // starts, and no further call may reach it.
    const std::vector<std::pair<stream_call, float>> intro{
        {stream_call::set_volume, 0.4f}, {stream_call::set_repeat, 0.0f}, {stream_call::play, 0.0f}};
    EXPECT_EQ(intro_calls, intro);
}

// L while the title's fifth line is typed: the lines so far show again in
// English at once, the fifth is typed on to its English end, every later
// line is English, and the choice is kept in the settings.
int typing_pauses;
int switch_at_pause;
// The count equals switch_at_pause just once, so L is pressed a single time. The second callback,
// with the high bit set, is the key's release.
void press_l_then_click(unsigned ms)
{
    if (ms == 3 && ++typing_pauses == switch_at_pause) {
        keyboard_lowlevel_callback(KEY_L);
        keyboard_lowlevel_callback(KEY_L | 0x80);
    }
    if (ms == 2)
        set_pointer(inside, 1);
}

TEST_F(Opening, LanguageKeyWhileTypingTypesTheRestInTheOtherLanguage)
{
    const language_table &english = *find_language("en");
    fresh_folder kept;
    const std::string settings = kept.path + "/settings.txt";
    // Points the settings at a fresh folder, so the choice is written there and can be read back
    // below.
    setenv("KESMORA_SETTINGS", settings.c_str(), 1);
    watch_input();
    forget_input();
    load_text_slots();
    const int fifth = 5;
    int before_fifth = 0;
    for (int s = 1; s < fifth; ++s)
        before_fifth += 13 * ustrlen(text_slots[s].c_str());
    // The fifth line has to be longer in English; otherwise typing on past the end of the first
    // language's line would not be tested.
    ASSERT_LT(ustrlen(text_slots[fifth].c_str()), ustrlen(english.title[fifth - 1].text));
    typing_pauses = 0;
    // Four lines take 13 rests a character. Rest 40 of the fifth line falls just after its third
    // character, as 3 * 13 = 39, so the switch comes in mid-line.
    switch_at_pause = before_fifth + 40;
    on_pause = press_l_then_click;

    play_title_sequence();
    // The results are copied before the language and the environment are put back, and the
    // assertion waits until after that; a failure here then leaves neither changed for later
    // tests.
    const bool switched = current_language == &english;
    const std::vector<std::string> shown(text_slots, text_slots + 11);
    switch_language(home_language());
    unsetenv("KESMORA_SETTINGS");
    ASSERT_TRUE(switched);

    for (int s = 1; s <= 10; ++s) {
        const std::string line = s == 10 ? english.credit.text : english.title[s - 1].text;
        EXPECT_EQ(shown[size_t(s)], line);
        BITMAP *expected = create_bitmap(800, 25);
        blit(title_picture, expected, 0, 125 + 25 * s, 0, 0, 800, 25);
        textout_ex(expected, font_f16, line.c_str(), 200, 0, makecol(200, 180, 80), -1);
        // A width, not a last column: the columns compared run from 0 to 200 + 13n + 3, the last
        // one typing reveals.
        const int typed = 200 + 13 * ustrlen(line.c_str()) + 4;
        EXPECT_TRUE(same_pixels(screen, 0, 125 + 25 * s, expected, 0, 0, typed, 25)) << "line " << s;
        destroy_bitmap(expected);
    }
    std::ifstream in(settings);
    const std::string kept_text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept_text.find("language = en\n"), std::string::npos) << kept_text;
}

// --- rules page -------------------------------------------------------------

int band_at_step_28;
// The current rest is already in pause_calls when the hook runs, so a size of 29 means step 28,
// counted from 0. The pixel has to be read now, since the curtain goes on changing the screen.
void watch_rules_curtain(unsigned ms)
{
    if (pause_calls.size() == 29)  // the rest of step 28
        band_at_step_28 = getpixel(screen, 0, 30);
    if (ms == 2)
        set_pointer(inside, 1);
}

TEST_F(Opening, RulesArePrintedOverTheTitlePictureWithShadows)
{
    replace_picture(background, "grafika/kes_wstep.bmp");
    blit(background, screen, 0, 0, 0, 0, 800, 600);
    // Slots 19 and 39 lie just outside the printed range of 20 to 38; their text would show up in
    // the comparison if the range were off by one.
    text_slots[19] = "not shown";
    for (int i = 0; i < 19; ++i)
        text_slots[20 + i] = "Zasada " + std::to_string(i + 1) + ": 50% i %d";
    // An empty rule still takes its row: slot 25 leaves row 180 blank and slot 26 stays at row
    // 200.
    text_slots[25] = "";
    text_slots[39] = "not shown either";
    on_pause = watch_rules_curtain;

    show_rules_page();

    BITMAP *expected = create_bitmap(800, 600);
    blit(title_picture, expected, 0, 0, 0, 0, 800, 600);
    for (int i = 0; i < 19; ++i) {
        // The shadow goes first, one pixel right and down, so that the text covers it where they
        // overlap.
        textout_ex(expected, font_f16, text_slots[20 + i].c_str(), 121, 81 + 20 * i, makecol(20, 20, 20), -1);
        textout_ex(expected, font_f16, text_slots[20 + i].c_str(), 120, 80 + 20 * i, makecol(120, 180, 180), -1);
    }
    EXPECT_TRUE(same_pixels(next_frame, expected, 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(back_buffer, expected, 0, 0, 800, 600));
    // The screen is compared only down to row 469 because the button, drawn on the screen alone,
    // begins below it.
    EXPECT_TRUE(same_pixels(screen, expected, 0, 0, 800, 470)) << "above the continue button";
    destroy_bitmap(expected);

    EXPECT_EQ(band_at_step_28, makecol(99, 77, 77));
    // The curtain rests 600 times for 1 ms, then comes a 500 ms pause, then the button's two
    // passes: one with the pointer outside and one with the click.
    std::vector<unsigned> expected_rests(600, 1);
    expected_rests.insert(expected_rests.end(), {500, 2, 2});
    EXPECT_EQ(pause_calls, expected_rests);
}

// --- continue button ----------------------------------------------------------

struct pass
{
    point at;
    int buttons;
    bool lit_after;  // the frame's state once the pass is over
};

std::vector<pass> script;
std::vector<int> frame_after_pass;
// The n-th rest ends pass n - 1: note its frame and move the pointer on.
void play_script(unsigned)
{
    // The top left corner of the frame; its colour tells whether the button is lit.
    frame_after_pass.push_back(getpixel(screen, 352, 478));
    // At the last rest the size equals the script's length and there is no pass left to set up;
    // reading on would run past the end.
    if (pause_calls.size() < script.size()) {
        const pass &next = script[pause_calls.size()];
        set_pointer(next.at, next.buttons);
    }
}

// The first pass is set up here because the hook first runs at that pass's end. The script is
// indexed by the size of pause_calls, so no rest may have been recorded before, and passes must
// not be empty.
void run_script(const std::vector<pass> &passes)
{
    script = passes;
    frame_after_pass.clear();
    set_pointer(passes[0].at, passes[0].buttons);
    on_pause = play_script;
    wait_next_button();
}

TEST_F(Opening, ContinueButtonLightsInsideAndTakesOnlyALeftClick)
{
    // The outline is tried from both states: dark after outside, lit after inside. Buttons 2, 3
    // and 4 light the frame but do not click, so left together with right is refused too. A left
    // click on the outline or outside is ignored. (435, 500) is the far corner of the outline and
    // (436, 500) one column beyond it; (353, 479) is the first point inside.
    const std::vector<pass> passes{
        {outside, 0, false},    {on_outline, 0, false}, {inside, 0, true},  {on_outline, 0, true},
        {outside, 0, false},    {inside, 2, true},      {inside, 3, true},  {inside, 4, true},
        {on_outline, 1, true},  {outside, 1, false},    {{352, 478}, 1, false}, {inside, 0, true},
        {{435, 500}, 0, true},  {{436, 500}, 0, false}, {{353, 479}, 1, true},
    };
    run_script(passes);

    // Each pass rests once; the click's pass leaves and rests once more.
    ASSERT_EQ(frame_after_pass.size(), passes.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const int want = passes[i].lit_after ? makecol(20, 200, 20) : makecol(20, 140, 20);
        EXPECT_EQ(frame_after_pass[i], want) << "pass " << i;
    }
    // One sound for the whole script: the refused clicks must be silent.
    ASSERT_EQ(sample_calls.size(), 1u);
    EXPECT_FLOAT_EQ(sample_calls[0].volume, 1.0f);
    EXPECT_EQ(sample_calls[0].frequency, 1000);
}

TEST_F(Opening, ContinueButtonIsLitInThePassThatTakesTheClick)
{
    // (434, 499) is the last point inside, opposite the corner tried above. The frame goes from
    // dark to lit in the very pass that ends the wait.
    run_script({{outside, 0, false}, {{434, 499}, 1, true}});

    BITMAP *expected = create_bitmap(800, 600);
    clear_to_color(expected, 0);
    // "DALEJ" is 49 columns wide: centred in the frame's 84, it starts at 369.
    ASSERT_EQ(text_length(font_f16, "DALEJ"), 49);
    textout_ex(expected, font_f16, "DALEJ", 370, 475, makecol(20, 20, 20), -1);
    textout_ex(expected, font_f16, "DALEJ", 369, 474, makecol(120, 150, 150), -1);
    // rect includes both corners, so columns 352 to 435 make the width of 84; (84 - 49) / 2 = 17
    // puts the text at 352 + 17 = 369.
    rect(expected, 352, 478, 435, 500, makecol(20, 200, 20));
    EXPECT_TRUE(same_pixels(screen, expected, 0, 0, 800, 600));
    destroy_bitmap(expected);
    EXPECT_EQ(pause_calls, (std::vector<unsigned>{2, 2}));
    EXPECT_EQ(sample_calls.size(), 1u);
}

}  // namespace
