// SPDX-License-Identifier: MIT
// The installed game plays in a folder of the player's own: their progress
// beside links to the installed data, and their settings with their other
// programs' settings, where the desktop's base directories say.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The variables the folders follow; null when unset.
struct folder_variables
{
    const char *data_home;    // XDG_DATA_HOME
    const char *config_home;  // XDG_CONFIG_HOME
    const char *home;         // HOME
};

struct player_folders
{
    // Where the game runs and keeps its progress.
    std::string play;
    // Where the settings are kept; empty without a home of the player's own,
    // when they stay beside the progress.
    std::string settings_folder;
};

// What the player is told when there is nowhere to play.
constexpr char no_player_folder_complaint[] = "neither XDG_DATA_HOME nor HOME is set";

// A relative or empty XDG_* is ignored, as the desktop's rules ask, and an
// empty HOME counts as none. Nothing without an absolute XDG_DATA_HOME or a
// HOME.
std::optional<player_folders> choose_player_folders(const folder_variables &v);

// Where the installed game's data lies, if the game is an installed one:
// `named` (the installed-data variable's value) when it is set and not
// empty; on Windows, where a shortcut passes no variables, also the
// executable's own folder (as "") when the installer left installed_mark
// beside it.
constexpr char installed_mark[] = "installed.txt";
std::optional<std::string> installed_data_folder(const char *named);

// Makes the player's folders as the environment chooses them, points a link
// in the play folder at each named entry of the data folder, and moves into
// the play folder. A link is only made where there is none or where one
// points elsewhere: anything else is the player's own and stays. False,
// with why, when the folders cannot be made or entered.
bool settle_in_player_folders(const std::string &data_folder,
                              const std::vector<std::string> &data_names,
                              player_folders &settled, std::string &complaint);
