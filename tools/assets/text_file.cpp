// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "assets.h"

// tekst.txt: line k of the file fills text slot k - 1. The title sequence
// types lines 2..10 (and the credit line in place of line 11); the rules page
// shows lines 21..39. The other lines are never shown and carry notes for
// whoever edits the file by hand.
std::string game_text(const language_table &words)
{
    std::vector<std::string> lines(text_slot_count);
    lines[0] = std::string("# Kesmora - game texts, ") + words.name + ". UTF-8, CR LF line ends.";
    for (int s = 1; s < credit_slot; ++s)
        lines[size_t(s)] = words.title[s - 1].text;
    lines[credit_slot] = "# Line 11: the game puts its credit line here; this text is never shown.";
    lines[credit_slot + 1] = "# Lines 2-10: the title, typed out in gold; keep each within " +
                             std::to_string(title_line_chars) + " characters.";
    lines[credit_slot + 2] = "# Lines 21-39: the rules page, 19 lines of at most " +
                             std::to_string(rules_line_chars) + " characters.";
    lines[credit_slot + 3] = "# Keep SPEED, ESC and the key names: they name a button and keys.";
    lines[credit_slot + 4] = "# Lines 12-20 and 40 are never shown.";
    for (int i = 0; i < rules_line_count; ++i)
        lines[size_t(rules_first_slot + i)] = words.rules[i].text;
    lines[text_slot_count - 1] = "# End of the texts.";

    std::string out;
    for (const std::string &line : lines)
        out += line + "\r\n";
    return out;
}
