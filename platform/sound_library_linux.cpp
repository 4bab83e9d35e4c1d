// SPDX-License-Identifier: MIT
// The library's settings on Linux: OpenAL Soft reads them from a file named
// in its environment, and the ALSA library prints its own complaints.
#include "platform/sound_library.h"

#include <alsa/asoundlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

void quiet_alsa(const char *, int, const char *, int, const char *, ...)
{
}

// Asks the library, which reads its settings once, for short mixing
// periods, unless the player has a settings file of their own for it; and
// keeps its messages and the ALSA library's about a missing device off the
// terminal unless asked for. The file lives in memory only.
struct library_settings
{
    int fd = -1;
    bool set_conf = false, set_level = false;
};

library_settings prepare_library()
{
    library_settings s;
    snd_lib_error_set_handler(quiet_alsa);
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        s.set_level = setenv("ALSOFT_LOGLEVEL", "0", 0) == 0;
    if (std::getenv("ALSOFT_CONF"))
        return s;
    s.fd = memfd_create("kesmora-openal", MFD_CLOEXEC);
    if (s.fd < 0)
        return s;
    const std::string config = "[general]\nperiod_size = " + std::to_string(mixing_period_frames) +
                               "\nperiods = " + std::to_string(mixing_periods) + "\n";
    if (write(s.fd, config.data(), config.size()) == static_cast<ssize_t>(config.size()))
        s.set_conf = setenv("ALSOFT_CONF", ("/proc/self/fd/" + std::to_string(s.fd)).c_str(), 0) == 0;
    return s;
}

void forget_library_settings(const library_settings &s)
{
    if (s.set_conf)
        unsetenv("ALSOFT_CONF");
    if (s.set_level)
        unsetenv("ALSOFT_LOGLEVEL");
    if (s.fd >= 0)
        close(s.fd);
}

}  // namespace

ALCdevice *open_first_sound_device()
{
    const library_settings settings = prepare_library();
    ALCdevice *first = alcOpenDevice(nullptr);
    forget_library_settings(settings);
    return first;
}
