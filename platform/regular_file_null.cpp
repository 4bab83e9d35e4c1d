// SPDX-License-Identifier: MIT
// The small files through the C++ library alone: what stands at the name is
// looked at before it is opened, and a save goes to a fresh file beside the
// old one, created only where no name exists, and renamed over it.
#include "platform/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

bool read_regular_file(const char *path, std::size_t limit, std::string &content)
{
    content.clear();
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    char buffer[4096];
    while (in && content.size() < limit) {
        in.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, limit - content.size())));
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    const bool ok = in.is_open() && !in.bad();
    if (!ok)
        content.clear();
    return ok;
}

// A new file at a name nobody could have guessed, or null; "x" never opens
// what is already there, a planted link included.
static std::FILE *fresh_file_beside(const std::string &path, std::string &name)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = path + "." + std::to_string(random() % 1'000'000'000'000ULL);
        if (std::FILE *f = std::fopen(name.c_str(), "wbx"))
            return f;
    }
    return nullptr;
}

bool replace_file_whole(const std::string &path, const std::string &content)
{
    std::string temp_name;
    std::FILE *f = fresh_file_beside(path, temp_name);
    if (!f)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size() &&
                         std::fflush(f) == 0;
    std::error_code error;
    if (std::fclose(f) != 0 || !written || (fs::rename(temp_name, path, error), error)) {
        fs::remove(temp_name, error);
        return false;
    }
    return true;
}
