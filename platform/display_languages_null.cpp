// SPDX-License-Identifier: MIT
// No system to ask: the locale variables, if any, decide.
#include "platform/display_languages.h"

std::vector<std::string> display_languages()
{
    return {};
}
