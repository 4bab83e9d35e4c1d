// SPDX-License-Identifier: MIT
#include "progress_file.h"

#include "game_run.h"
#include "resources/progress.h"

// Both functions here scale the level by progress_scale, so holds_level accepts for a level the
// very text that progress_text makes for it.
std::string progress_text(int level)
{
    return std::to_string(level * progress_scale) + "\n";
}

testing::AssertionResult holds_level(const std::string &path, int level)
{
    const std::string text = read_text(path), value = std::to_string(level * progress_scale);
    // The whole text must match: a missing line end or a second line fails.
    if (text == value + "\n" || text == value + "\r\n")
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << " holds \"" << text << "\", not level " << level << " ("
                                       << value << ")";
}
