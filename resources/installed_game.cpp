// SPDX-License-Identifier: MIT
#include "resources/installed_game.h"

#include <cstdlib>

#include "platform/player_folders.h"
#include "resources/data_files.h"
#include "resources/languages.h"
#include "resources/settings.h"

// The folders every picture and every piece of music is read from.
static const char picture_folder[] = "grafika";
static const char music_folder[] = "muz";

std::vector<std::string> installed_data_names()
{
    std::vector<std::string> names = {picture_folder, music_folder, text_file};
    // The home language's files are the data folder's own.
    for (const language_table *l : languages())
        if (l != &home_language())
            names.push_back(l->code);
    return names;
}

bool settle_installed_game(std::string &complaint)
{
    const std::optional<std::string> data_folder = installed_data_folder(std::getenv(installed_data_variable));
    if (!data_folder)
        return true;
    player_folders settled;
    if (!settle_in_player_folders(*data_folder, installed_data_names(), settled, complaint))
        return false;
    // Without a home of the player's own, the settings stay beside the progress.
    if (!settled.settings_folder.empty())
        keep_settings_in(settled.settings_folder);
    return true;
}
