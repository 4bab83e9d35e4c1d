// SPDX-License-Identifier: MIT
// The installed game is told by its launcher where its data was installed
// and plays in a folder of the player's own, linked to that data. Played
// where its data lies, as from the build, the game stays where it started.
#pragma once

#include <string>
#include <vector>

// The variable the launcher names the installed data folder in.
constexpr char installed_data_variable[] = "KESMORA_INSTALLED_DATA";

// The files and folders of the data the player's folder links to: the
// pictures, the music, the text and every other language's folder.
std::vector<std::string> installed_data_names();

// Settles the installed game in the player's folders: made, linked, entered,
// and the settings kept there. Nothing to do when not installed. False,
// with why, when there is nowhere to play.
bool settle_installed_game(std::string &complaint);
