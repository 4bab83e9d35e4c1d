// SPDX-License-Identifier: MIT
// How the 40 lines of "tekst.txt" are laid out: which the screens show, and
// how long each may be. Apart from the slots themselves, so that the
// languages' tables are sized by it without reading the file.
#pragma once

constexpr int text_slot_count = 40;

// The slots the screens show: the title's lines 1..10, the last replaced by
// the language's credit line, and the rules page's 19 lines from slot 20.
constexpr int title_line_count = 10;
constexpr int credit_slot = 10;
constexpr int rules_first_slot = 20;
constexpr int rules_line_count = 19;
// The most characters a shown line may have: the title's are typed 13
// columns a character into the picture's open sky, the rules' fill the page.
constexpr int title_line_chars = 30;
constexpr int rules_line_chars = 45;
