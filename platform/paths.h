// SPDX-License-Identifier: MIT
// Names of files as the player would type them anywhere.
#pragma once

#include <string>

// The name as an absolute path: a relative one is taken in the working
// folder. Left as it is when the working folder cannot be told.
std::string absolute_path(const std::string &name);
