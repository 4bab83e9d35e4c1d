// SPDX-License-Identifier: MIT
// load_progress against formatted stream extraction, which is what the
// file's format is defined by: any bytes in "data.txt" give the same level,
// as far as the reader looks into the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_files.h"
#include "resources/levels.h"
#include "resources/progress.h"

namespace {

int expected_level(const std::string &content)
{
    std::istringstream in(content.substr(0, progress_read_limit));
    int value = 0;
    if (!(in >> value))
        return 1;
    const int level = value / progress_scale;
    return level >= 1 && level <= level_count ? level : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_private_dir();
    fuzz::write_file("data.txt", data, size);
    // A value the reader can never produce, so a reader that leaves it
    // alone is caught too.
    current_level = level_count + 1;
    load_progress();
    const int expected = expected_level(std::string(reinterpret_cast<const char *>(data), size));
    if (current_level != expected) {
        std::fprintf(stderr, "load_progress gave level %d, formatted input gives %d\n", current_level, expected);
        std::abort();
    }
    return 0;
}
