// SPDX-License-Identifier: MIT
#include "platform/leaving.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Ctrl+C or Ctrl+Break in the console the game was started from, the
// console closed, the session ending: the game goes at once, as it does on
// a stop signal elsewhere. Nothing is lost: the progress file is replaced
// whole or not at all, and the system takes back the window, the sound and
// memory. The status is the one Windows gives a program stopped by Ctrl+C.
static BOOL WINAPI leave_at_once(DWORD)
{
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

void leave_at_once_when_asked()
{
    SetConsoleCtrlHandler(leave_at_once, TRUE);
}
