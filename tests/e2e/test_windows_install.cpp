// SPDX-License-Identifier: MIT
// The Windows game installed: the installer and the uninstaller run
// silently under Wine, the installed game keeps the player's progress in
// the roaming application data and never beside itself, and uninstalling
// leaves that progress unless asked to take it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <pwd.h>
#include <sys/stat.h>

#include "player.h"
#include "time_limits.h"

namespace
{
namespace fs = std::filesystem;

constexpr int display_depth = 16;

fs::path wine_prefix()
{
    const char *wine_folder = std::getenv("KESMORA_WINE_FOLDER");
    return fs::path(wine_folder ? wine_folder : "") / "prefix";
}

// The user Wine runs as owns the prefix.
std::string wine_user()
{
    struct stat held;
    const passwd *user = stat(wine_prefix().c_str(), &held) == 0 ? getpwuid(held.st_uid) : nullptr;
    return user ? user->pw_name : "";
}

// The player's roaming application data, in the prefix under Wine.
fs::path roaming_game_folder()
{
    return wine_prefix() / "drive_c/users" / wine_user() / "AppData/Roaming/Kesmora";
}

const fs::path install_folder() { return wine_prefix() / "drive_c/Program Files/Kesmora"; }
const fs::path start_menu_entry()
{
    return wine_prefix() / "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kesmora.lnk";
}

std::string quoted(const std::string &word)
{
    return "'" + word + "'";
}

// Runs a Windows program as the game runs (KESMORA_WRAPPER, under Wine) in
// `folder`, until it and whatever it started have ended; its exit status.
int run_windows_program(const fs::path &folder, const std::string &program, const std::string &arguments)
{
    fs::create_directories(folder);
    const char *wrapper = std::getenv("KESMORA_WRAPPER");
    const std::string command = "cd " + quoted(folder.string()) + " && KESMORA_WINE_WAIT=1 " +
                                (wrapper ? wrapper : "") + " " + quoted(program) + " " + arguments +
                                " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asked of the running system: the registry reaches its file only later.
bool uninstall_entry_registered()
{
    return run_windows_program(test_folder() + "/registry", "reg",
                               "query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kesmora'"
                               " /v UninstallString") == 0;
}

testing::AssertionResult install(const std::string &installer)
{
    if (const int status = run_windows_program(test_folder() + "/install", installer, "/S"); status != 0)
        return testing::AssertionFailure() << "the installer gave " << status;
    for (const char *name : {"kesmora.exe", "OpenAL32.dll", "installed.txt", "uninstall.exe", "LICENSE.txt"})
        if (!fs::exists(install_folder() / name))
            return testing::AssertionFailure() << name << " not installed in " << install_folder();
    if (!fs::exists(start_menu_entry()))
        return testing::AssertionFailure() << "no Start-menu entry";
    if (!uninstall_entry_registered())
        return testing::AssertionFailure() << "no entry in Apps";
    return testing::AssertionSuccess();
}

testing::AssertionResult uninstall(const std::string &arguments)
{
    const fs::path uninstaller = install_folder() / "uninstall.exe";
    if (const int status = run_windows_program(test_folder() + "/uninstall", uninstaller.string(), arguments);
        status != 0)
        return testing::AssertionFailure() << "the uninstaller gave " << status;
    if (fs::exists(install_folder()))
        return testing::AssertionFailure() << install_folder() << " still there";
    if (fs::exists(start_menu_entry()))
        return testing::AssertionFailure() << "the Start-menu entry still there";
    if (uninstall_entry_registered())
        return testing::AssertionFailure() << "the entry in Apps still there";
    return testing::AssertionSuccess();
}

// Windows lets an ordinary player read and run Program Files, not write it.
void make_read_only(const fs::path &folder, bool read_only)
{
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perm_options how = read_only ? fs::perm_options::remove : fs::perm_options::add;
    fs::permissions(folder, write, how);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), write, how);
}

testing::AssertionResult solve_first_level_and_leave(session &s)
{
    if (testing::AssertionResult found = find_game_window(s, window_limit); !found)
        return found;
    opening seen;
    if (testing::AssertionResult played = play_to_first_level(s, seen); !played)
        return played;
    level_log log;
    log.level = 1;
    if (testing::AssertionResult solved = solve_level(s, seen.dealt, log); !solved)
        return solved << " " << describe(log);
    const std::string game_folder = s.game->directory;
    s.game->directory = roaming_game_folder().string();
    if (testing::AssertionResult finished = finish_level(s, 1); !finished)
        return finished;
    if (fs::exists(game_folder + "/data.txt"))
        return testing::AssertionFailure() << "progress written beside the game";
    if (testing::AssertionResult moved = move_to(s, idle_point); !moved)
        return moved;
    if (!hold_key(*s.display, "Escape"))
        return testing::AssertionFailure() << "xdotool could not press Escape";
    return expect_clean_exit(s, exit_limit);
}

// The installed game, found by the installed-data variable (the installer's
// mark beside it does the same), plays in the player's roaming application
// data.
TEST(windows_installed, a_solved_level_is_saved_in_the_players_roaming_app_data)
{
    if (!windows_game())
        GTEST_SKIP() << "the Windows game's own folders";
    fs::remove_all(roaming_game_folder());
    session s;
    game_setup setup;
    setup.environment = {"KESMORA_INSTALLED_DATA=Z:" + test_folder() + "/game"};
    ASSERT_TRUE(start_session(s, display_depth, setup));
    EXPECT_TRUE(solve_first_level_and_leave(s));
}

// Installed silently into Program Files, made read-only there as for an
// ordinary player, played from the Start-menu entry's folder; uninstalled
// silently, the progress kept; installed and uninstalled again with
// /REMOVEPROGRESS, the progress gone with it.
TEST(windows_installed, the_installer_and_uninstaller_run_silently_and_the_progress_stays_unless_asked)
{
    const char *installer = std::getenv("KESMORA_WINDOWS_INSTALLER");
    if (!windows_game() || !installer || !*installer)
        GTEST_SKIP() << "needs the Windows game and its installer (KESMORA_WINDOWS_INSTALLER)";
    fs::remove_all(roaming_game_folder());
    ASSERT_TRUE(install(installer));
    make_read_only(install_folder(), true);

    session s;
    game_setup setup;
    setup.installed_at = install_folder().string();
    ASSERT_TRUE(start_session(s, display_depth, setup));
    EXPECT_TRUE(solve_first_level_and_leave(s));
    EXPECT_TRUE(holds_level((roaming_game_folder() / "data.txt").string(), 2));

    // The uninstaller runs with the rights an installer has.
    make_read_only(install_folder(), false);
    ASSERT_TRUE(uninstall("/S"));
    EXPECT_TRUE(holds_level((roaming_game_folder() / "data.txt").string(), 2)) << "the progress went too";

    ASSERT_TRUE(install(installer));
    ASSERT_TRUE(uninstall("/S /REMOVEPROGRESS"));
    EXPECT_FALSE(fs::exists(roaming_game_folder())) << "the progress stayed although asked to go";
}
}  // namespace
