// SPDX-License-Identifier: MIT
#include "platform/folder_lock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Windows locks ranges of files, not folders: the lock is on the first byte
// of a file of its own in the folder, shared so that anyone may still open
// it. The system drops the lock with the handle when the process ends,
// however it ends; the empty file stays.
static const wchar_t lock_file_name[] = L"kesmora.lock";

bool lock_game_folder()
{
    const HANDLE file = CreateFileW(lock_file_name, GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;  // a folder we cannot write: nothing to guard with
    OVERLAPPED first_byte{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first_byte))
        return true;  // held open for the rest of the run
    const bool taken = GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(file);
    return !taken;
}
