// SPDX-License-Identifier: MIT
#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The lock is taken on the folder itself: it needs no file of its own, so a
// read-only folder locks too and nothing is left behind. The kernel drops it
// with the descriptor when the process ends, however it ends.
bool lock_game_folder()
{
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;  // held open for the rest of the run
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return !taken;
}
