// SPDX-License-Identifier: MIT
// The library's settings on Windows: OpenAL Soft reads them from a file
// named in its environment. Its messages stay off the console unless the
// player asks for them.
#include "platform/sound_library.h"

#include <cstdlib>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The library and the game share the C library's environment, where the
// library looks for its variables.
bool set_variable(const char *name, const std::string &value)
{
    return _putenv_s(name, value.c_str()) == 0;
}

void unset_variable(const char *name)
{
    _putenv_s(name, "");
}

struct library_settings
{
    std::wstring file;
    bool set_conf = false, set_level = false;
};

// A settings file of the player's own for the library is left to rule.
library_settings prepare_library()
{
    library_settings s;
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        s.set_level = set_variable("ALSOFT_LOGLEVEL", "0");
    if (std::getenv("ALSOFT_CONF"))
        return s;
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"kes", 0, name))
        return s;
    s.file = name;
    const std::string config = "[general]\nperiod_size = " + std::to_string(mixing_period_frames) +
                               "\nperiods = " + std::to_string(mixing_periods) + "\n";
    const HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    const bool ok = h != INVALID_HANDLE_VALUE && WriteFile(h, config.data(), static_cast<DWORD>(config.size()),
                                                            &written, nullptr) && written == config.size();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    // Set in wide characters, as the library reads it: the temporary folder
    // lies under the player's own, whose name may have any letters.
    if (ok)
        s.set_conf = _wputenv_s(L"ALSOFT_CONF", name) == 0;
    return s;
}

void forget_library_settings(const library_settings &s)
{
    if (s.set_conf)
        unset_variable("ALSOFT_CONF");
    if (s.set_level)
        unset_variable("ALSOFT_LOGLEVEL");
    if (!s.file.empty())
        DeleteFileW(s.file.c_str());
}

}  // namespace

// The library reads its settings once, at the first device.
ALCdevice *open_first_sound_device()
{
    const library_settings settings = prepare_library();
    ALCdevice *first = alcOpenDevice(nullptr);
    forget_library_settings(settings);
    return first;
}
