// SPDX-License-Identifier: MIT
// Reading and writing the game's own small files without trusting what
// stands at their names: the player's folder may hold anything there.
#pragma once

#include <cstddef>
#include <string>

// The first `limit` bytes of `path` when it is a regular file (or a link to
// one); false for anything else. A FIFO, a device or a folder at the name
// counts as missing, so nothing there can stop or flood the game.
bool read_regular_file(const char *path, std::size_t limit, std::string &content);

// Replaces `path` with a file holding `content`, or leaves it as it was: the
// text goes to a new file beside it, created afresh (nothing planted at a
// known name can make the game write through it), and takes the name only
// once it is safely on disk. False when the old file is still there.
bool replace_file_whole(const std::string &path, const std::string &content);
