// SPDX-License-Identifier: MIT
// The readers open fixed names in the working directory, so every input is
// written to that name in a folder private to the fuzzing process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string &private_dir()
{
    static std::string dir;
    return dir;
}

inline void remove_private_dir()
{
    std::string command = "rm -rf '" + private_dir() + "'";
    if (std::system(command.c_str()) != 0)
        std::perror(command.c_str());
}

// Once per process: a fresh folder under TMPDIR, made the working directory.
inline void enter_private_dir()
{
    if (!private_dir().empty())
        return;
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kesmora-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("private fuzzing folder");
        std::abort();
    }
    private_dir() = pattern;
    std::atexit(remove_private_dir);
}

inline void write_file(const char *name, const unsigned char *data, size_t size)
{
    std::FILE *f = std::fopen(name, "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::perror(name);
        std::abort();
    }
}

}  // namespace fuzz
