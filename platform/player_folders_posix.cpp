// SPDX-License-Identifier: MIT
#include "platform/player_folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Chooses the player's folders from the environment, makes them, links the data into the play
// folder and then makes that the working folder. The first failure ends the sequence with a
// complaint, leaving folders and links already made in place and the caller's settled folders
// untouched. The working folder changes last, so a relative data folder is still resolved from
// where the game was started.
static bool absolute(const char *path)
{
    return path && path[0] == '/';
}

std::optional<player_folders> choose_player_folders(const folder_variables &v)
{
    const bool has_home = v.home && *v.home;
    player_folders chosen;
    if (absolute(v.data_home))
        chosen.play = std::string(v.data_home) + "/kesmora";
    else if (has_home)
        chosen.play = std::string(v.home) + "/.local/share/kesmora";
    else
        return std::nullopt;
    // With XDG_DATA_HOME as /d and the other two unset, play is /d/kesmora and the settings folder
    // stays empty.
    if (absolute(v.config_home))
        chosen.settings_folder = std::string(v.config_home) + "/kesmora";
    else if (has_home)
        chosen.settings_folder = std::string(v.home) + "/.config/kesmora";
    return chosen;
}

// Takes the reason from errno, so it must come before any cleanup call that could change it.
static std::string failed(const std::string &what, const std::string &path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes a folder and every missing folder above it.
static bool make_folders(const std::string &path, std::string &complaint)
{
    // For /a/b the parts are /a, then /a/b: the search skips the leading slash, and npos as the
    // length takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            complaint = failed("cannot make", part);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // mkdir also gives EEXIST for a plain file, so the result is checked; stat follows links, so a
    // link to a folder passes.
    struct stat made;
    if (stat(path.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) {
        errno = ENOTDIR;
        complaint = failed("cannot make", path);
        return false;
    }
    return true;
}

static std::optional<std::string> link_target(const std::string &link)
{
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // readlink cuts a long target without an error, so a full buffer counts as unreadable.
    if (length < 0 || length == sizeof target)
        return std::nullopt;
    return std::string(target, length);
}

// A link already right is left alone, so its time stamps say when it was
// first made.
static bool link_data(const std::string &target, const std::string &link, std::string &complaint)
{
    struct stat seen;
    // lstat looks at the link itself, so one whose target is gone is still seen as a link.
    const bool exists = lstat(link.c_str(), &seen) == 0;
    if (exists && !S_ISLNK(seen.st_mode))
        return true;
    if (exists && link_target(link) == target)
        return true;
    // A new link renamed over the old, so a link is never missing for a moment.
    const std::string fresh = link + ".new";
    // A leftover from an interrupted run would make symlink fail with EEXIST.
    unlink(fresh.c_str());
    if (symlink(target.c_str(), fresh.c_str()) != 0 || rename(fresh.c_str(), link.c_str()) != 0) {
        complaint = failed("cannot link", link);
        unlink(fresh.c_str());
        return false;
    }
    return true;
}

bool settle_in_player_folders(const std::string &data_folder,
                              const std::vector<std::string> &data_names,
                              player_folders &settled, std::string &complaint)
{
    const std::optional<player_folders> chosen = choose_player_folders(
        {std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")});
    if (!chosen) {
        complaint = no_player_folder_complaint;
        return false;
    }
    if (!make_folders(chosen->play, complaint) ||
        (!chosen->settings_folder.empty() && !make_folders(chosen->settings_folder, complaint)))
        return false;
    // The links name the data by its real path, wherever the game was started from.
    char real_data[PATH_MAX];
    if (!realpath(data_folder.c_str(), real_data)) {
        complaint = failed("cannot find the data in", data_folder);
        return false;
    }
    for (const std::string &name : data_names)
        if (!link_data(std::string(real_data) + "/" + name, chosen->play + "/" + name, complaint))
            return false;
    if (chdir(chosen->play.c_str()) != 0) {
        complaint = failed("cannot enter", chosen->play);
        return false;
    }
    settled = *chosen;
    return true;
}
