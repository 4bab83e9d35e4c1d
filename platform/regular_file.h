// SPDX-License-Identifier: MIT
// Reading the game's own small files without trusting what stands at their
// names: the player's folder may hold anything there.
#pragma once

#include <cstddef>
#include <string>

// The first `limit` bytes of `path` when it is a regular file (or a link to
// one); false for anything else. A FIFO, a device or a folder at the name
// counts as missing, so nothing there can stop or flood the game.
bool read_regular_file(const char *path, std::size_t limit, std::string &content);
