// SPDX-License-Identifier: MIT
// The languages the player has chosen for the system's own display, where
// the system keeps such a list apart from the locale variables (Windows'
// display languages). The desktop's language comes from here there, and
// from the locale variables everywhere else.
#pragma once

#include <string>
#include <vector>

// The list, most wanted first, as tags such as "pl-PL"; empty where the
// system keeps none.
std::vector<std::string> display_languages();
