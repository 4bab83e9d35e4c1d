// SPDX-License-Identifier: MIT
// One game per folder: two games in one folder would both save to the same
// progress file, and the last to save would win.
#pragma once

// Claims the working directory for this game until the process ends. False
// only when another game holds it; where the file system has no locks the
// game runs unguarded.
bool lock_game_folder();
