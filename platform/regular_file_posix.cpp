// SPDX-License-Identifier: MIT
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads and replaces small files through descriptors. The reader checks the type of what it
// opened, not of the name. The writer fills a temporary file in the same folder, syncs it, renames
// it over the old one, then syncs the folder.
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

static bool write_all(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take only part of the text; the next round goes on from here.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

static std::string folder_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/save" yields "/", as the text before that slash is empty; "a/b" yields "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool replace_file_whole(const std::string &path, const std::string &content)
{
    // mkostemp overwrites the six X in place, so rename and unlink below use the real name.
    std::string temp_name = path + ".XXXXXX";
    const int fd = mkostemp(temp_name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, content) && fsync(fd) == 0;
    // close stands first so the descriptor is released even when writing failed.
    if (close(fd) != 0 || !written || std::rename(temp_name.c_str(), path.c_str()) != 0) {
        unlink(temp_name.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file already has the name, so a failure here still returns true.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}
