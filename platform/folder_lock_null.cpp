// SPDX-License-Identifier: MIT
// The C++ library has no lock between processes: the game runs unguarded,
// as it does on a file system without locks.
#include "platform/folder_lock.h"

bool lock_game_folder()
{
    return true;
}
