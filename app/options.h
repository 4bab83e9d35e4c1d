// SPDX-License-Identifier: MIT
// The command line: what the player asks of this one game.
#pragma once

#include <optional>
#include <string>

#include "resources/language_choice.h"
#include "resources/settings.h"

struct command_line
{
    enum class request { play, help, version, refused };
    request what = request::play;
    // Choices for this game only; unset ones come from the kept settings.
    std::optional<bool> muted;
    std::optional<int> scale;
    std::optional<bool> fullscreen;
    const language_table *language = nullptr;  // null: not chosen
    std::string complaint;  // the one line naming what was refused
};

command_line read_command_line(int argc, const char *const *argv);

// The kept settings with this game's choices laid over them.
settings with_command_line(settings kept, const command_line &line);

// The language the game speaks: the command line's, else the kept one,
// else the desktop's. Never null.
const language_table *chosen_language(const command_line &line, const settings &kept,
                                      const locale_variables &desktop);

// Answers --help, --version or a refused option on the terminal, without a
// window, and gives the exit status: 0, or 2 for a refused one. The help is
// in the chosen language, from the kept settings and the environment.
int answer_command_line(const command_line &line);
