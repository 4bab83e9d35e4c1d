// SPDX-License-Identifier: MIT
// The locale variables are the desktop's language here.
#include "platform/display_languages.h"

std::vector<std::string> display_languages()
{
    return {};
}
