// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include <filesystem>

// Lets the standard library resolve the name, taking errors as a code, not an exception.
std::string absolute_path(const std::string &name)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(name, error);
    return error ? name : whole.string();
}
