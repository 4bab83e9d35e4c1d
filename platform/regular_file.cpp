// SPDX-License-Identifier: MIT
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens first and checks the type on the descriptor, so the answer concerns the very file that is
// then read; content is left empty on every failure.
bool read_regular_file(const char *path, std::size_t limit, std::string &content)
{
    content.clear();
    // Opening a FIFO for reading waits for a writer unless told not to.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok && content.size() < limit) {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - content.size()));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the end of the file and counts as success; a negative count discards
        // what was gathered.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok)
        content.clear();
    return ok;
}
