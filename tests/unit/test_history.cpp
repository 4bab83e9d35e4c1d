// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/history.h"

namespace {

// Checks the undo and redo history on its own, without a board. Each table case is a list of
// player actions replayed on a fresh history, where every undo or redo must answer with the slide
// the board should run, or with none. Four sample slides, one for each direction, serve all the
// cases. Separate tests cover reversing a slide and clearing the history.
constexpr slide a{slide_way::row_left, 0};
constexpr slide b{slide_way::column_down, 8};
constexpr slide c{slide_way::row_right, 4};
constexpr slide d{slide_way::column_up, 3};

// One player's action on the history and what the board is asked to do.
enum class act
{
    // The scoped enum keeps this name from clashing with the type slide, which the struct below
    // needs.
    slide,
    undo,
    redo
};

struct step
{
    act what;
    slide made;                    // for act::slide
    std::optional<slide> expected; // for undo and redo: the slide to run, or none
};

struct history_case
{
    std::string name;
    std::vector<step> steps;
    // Slides still in effect after the last step: each new slide or redo adds one and each
    // successful undo takes one off.
    std::size_t done_after;
};

void PrintTo(const history_case &c, std::ostream *os)
{
    *os << c.name;
}

step made(slide s) { return {act::slide, s, std::nullopt}; }
// The expected value is what the board must run, so callers pass the reversed slide here but the
// original one to redo.
step undo(std::optional<slide> s) { return {act::undo, {}, s}; }
step redo(std::optional<slide> s) { return {act::redo, {}, s}; }

// In the case that drops redo steps, a and b are made and b is undone, leaving one done. Making c
// then takes b's place, so redo finds nothing; two undos and two redos later the count is back at
// 2.
const history_case cases[] = {
    {"undo at the start does nothing", {undo(std::nullopt), redo(std::nullopt)}, 0},
    {"undo runs the reverse, last first",
     {made(a), made(b), undo(reversed(b)), undo(reversed(a))}, 0},
    {"undo past the start stops there",
     {made(a), undo(reversed(a)), undo(std::nullopt), undo(std::nullopt), redo(a)}, 1},
    {"redo runs the slide again, oldest undone first",
     {made(a), made(b), made(c), undo(reversed(c)), undo(reversed(b)), redo(b), redo(c), redo(std::nullopt)}, 3},
    {"a new slide after an undo drops the redo steps",
     {made(a), made(b), undo(reversed(b)), made(c), redo(std::nullopt), undo(reversed(c)), undo(reversed(a)),
      redo(a), redo(c), redo(std::nullopt)},
     2},
    {"a new slide with nothing undone keeps everything",
     {made(a), made(b), made(c), made(d), undo(reversed(d)), undo(reversed(c)), undo(reversed(b)),
      undo(reversed(a)), undo(std::nullopt)},
     0},
};

class History : public ::testing::TestWithParam<history_case>
{
};

TEST_P(History, AnswersEachActionWithTheRightSlide)
{
    slide_history h;
    // Counted from 1 so that a failure message names the step by its place in the case.
    int n = 0;
    for (const step &s : GetParam().steps) {
        ++n;
        switch (s.what) {
        case act::slide:
            record_slide(h, s.made);
            break;
        case act::undo:
            EXPECT_EQ(take_back(h), s.expected) << "step " << n;
            break;
        case act::redo:
            EXPECT_EQ(make_again(h), s.expected) << "step " << n;
            break;
        }
    }
    EXPECT_EQ(h.done, GetParam().done_after);
}

INSTANTIATE_TEST_SUITE_P(Table, History, ::testing::ValuesIn(cases),
                         [](const auto &info) {
                             // Every character other than a letter or digit becomes an underscore,
                             // so a comma followed by a space gives two. The cast matters because
                             // isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(History, ReversedTwiceIsTheSlideItself)
{
    for (slide s : {a, b, c, d}) {
        EXPECT_NE(reversed(s), s);
        EXPECT_EQ(reversed(reversed(s)), s);
        // Reversing changes the direction but must keep the row or column.
        EXPECT_EQ(reversed(s).line, s.line);
    }
}

TEST(History, ClearedHistoryHasNothingToUndoOrRedo)
{
    slide_history h;
    record_slide(h, a);
    record_slide(h, b);
    // One slide is now left to undo and one to redo, so clearing has to drop both kinds for the
    // checks below to pass.
    take_back(h);
    clear_history(h);
    EXPECT_EQ(take_back(h), std::nullopt);
    EXPECT_EQ(make_again(h), std::nullopt);
}

}  // namespace
