// SPDX-License-Identifier: MIT
#include "platform/paths.h"

#include <unistd.h>

// Joins the name to the working folder as plain text: "../a" in /home/x gives /home/x/../a.
std::string absolute_path(const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    char here[4096];
    if (!getcwd(here, sizeof here))
        return name;
    return std::string(here) + "/" + name;
}
