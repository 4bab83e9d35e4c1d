// SPDX-License-Identifier: MIT
// The desktop's rules for the folders, and settling in them through the C++
// library's file system, the same on every platform: the folders, the links
// and the move into the play folder are all it needs.
#include "platform/player_folders.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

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
    if (absolute(v.config_home))
        chosen.settings_folder = std::string(v.config_home) + "/kesmora";
    else if (has_home)
        chosen.settings_folder = std::string(v.home) + "/.config/kesmora";
    return chosen;
}

static std::string failed(const std::string &what, const std::string &path, const std::error_code &error)
{
    return what + " " + path + ": " + error.message();
}

// Makes a folder and every missing folder above it.
static bool make_folders(const std::string &path, std::string &complaint)
{
    std::error_code error;
    fs::create_directories(path, error);
    if (!error && !fs::is_directory(path, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        complaint = failed("cannot make", path, error);
    return !error;
}

// A link already right is left alone, so its time stamps say when it was
// first made.
static bool link_data(const fs::path &target, const std::string &link, std::string &complaint)
{
    std::error_code error;
    const fs::file_status seen = fs::symlink_status(link, error);
    if (fs::exists(seen) && !fs::is_symlink(seen))
        return true;
    if (fs::is_symlink(seen) && fs::read_symlink(link, error) == target)
        return true;
    // A new link renamed over the old, so a link is never missing for a moment.
    const std::string fresh = link + ".new";
    fs::remove(fresh, error);
    fs::create_symlink(target, fresh, error);
    if (!error)
        fs::rename(fresh, link, error);
    if (error) {
        complaint = failed("cannot link", link, error);
        fs::remove(fresh, error);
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
    std::error_code error;
    const fs::path real_data = fs::canonical(data_folder, error);
    if (error) {
        complaint = failed("cannot find the data in", data_folder, error);
        return false;
    }
    for (const std::string &name : data_names)
        if (!link_data(real_data / name, chosen->play + "/" + name, complaint))
            return false;
    fs::current_path(chosen->play, error);
    if (error) {
        complaint = failed("cannot enter", chosen->play, error);
        return false;
    }
    settled = *chosen;
    return true;
}

std::optional<std::string> installed_data_folder(const char *named)
{
    if (!named || !*named)
        return std::nullopt;
    return std::string(named);
}
