// SPDX-License-Identifier: MIT
#include "support/data_folder.h"

#include <unistd.h>

#include <filesystem>

namespace
{
void go_to(const std::string &folder)
{
    ASSERT_EQ(chdir(folder.c_str()), 0) << "cannot work in " << folder;
}

std::string made_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kesmora-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own buffer. ASSERT_NE returns
    // without a value, which only a void function allows, hence the lambda.
    [&] { ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a folder like " << pattern; }();
    return pattern;
}
}  // namespace

working_folder::working_folder(const std::string &folder) : left(std::filesystem::current_path().string())
{
    go_to(folder);
}

working_folder::~working_folder()
{
    go_to(left);
}

fresh_folder::fresh_folder() : path(made_folder()) {}

// A working_folder inside this one must be destroyed first, as member order in in_fresh_folder
// ensures.
fresh_folder::~fresh_folder()
{
    // The error_code overload reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
