// SPDX-License-Identifier: MIT
// Without a system driver the graphics library puts in no handlers of its
// own, and a stop signal's default already ends the process at once, with
// the status a shell gives it: there is nothing to replace.
#include "platform/leaving.h"

void leave_at_once_when_asked()
{
}
