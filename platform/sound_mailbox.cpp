// SPDX-License-Identifier: MIT
#include "platform/sound_mailbox.h"

// Constructs the output during the first call, once even if two threads arrive together.
sound_output &shared_output()
{
    static sound_output *output = new sound_output;
    return *output;
}
