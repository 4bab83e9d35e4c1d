// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/player_folders.h"
#include "resources/data_files.h"
#include "resources/installed_game.h"
#include "resources/languages.h"
#include "resources/settings.h"
#include "support/child_run.h"
#include "support/data_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks where the installed game puts its play folder and its settings. The choice of folders is
// tested as a plain table, with no disk involved. Settling is then run in child processes against
// a home folder that exists only for the test: the child reports through its exit status, and the
// parent inspects the folders and links left on disk. One more test compares the list of linked
// names with the files the game reads, since a name absent from that list would be out of reach in
// the play folder.
constexpr unsigned child_limit_s = 10;

// The variables stand in the order data base, config base, home, and a null pointer is a variable
// that is not set. An expected nullopt means no folder can be chosen at all.
struct folder_case
{
    const char *what;
    folder_variables variables;
    std::optional<player_folders> chosen;
};

TEST(PlayerFolders, FollowTheDesktopsBaseDirectories)
{
    // A base counts only when it is absolute: "d" and "c/x" are passed over, and both folders fall
    // back to the home. Without a home the data base alone is enough, so "/d" gives /d/kesmora and
    // an empty settings folder, while the config base alone gives nothing, since there would be
    // nowhere to play.
    const folder_case cases[] = {
        {"only a home", {nullptr, nullptr, "/home/ola"},
         player_folders{"/home/ola/.local/share/kesmora", "/home/ola/.config/kesmora"}},
        {"both bases absolute", {"/d", "/c", "/home/ola"}, player_folders{"/d/kesmora", "/c/kesmora"}},
        {"bases relative", {"d", "c/x", "/home/ola"},
         player_folders{"/home/ola/.local/share/kesmora", "/home/ola/.config/kesmora"}},
        {"bases empty", {"", "", "/home/ola"},
         player_folders{"/home/ola/.local/share/kesmora", "/home/ola/.config/kesmora"}},
        {"a data base without a home", {"/d", nullptr, nullptr}, player_folders{"/d/kesmora", ""}},
        {"both bases without a home", {"/d", "/c", nullptr}, player_folders{"/d/kesmora", "/c/kesmora"}},
        {"an empty home", {"/d", "relative", ""}, player_folders{"/d/kesmora", ""}},
        {"no home, the config base alone", {nullptr, "/c", nullptr}, std::nullopt},
        {"an empty home, a relative data base", {"d", nullptr, ""}, std::nullopt},
        {"nothing set", {nullptr, nullptr, nullptr}, std::nullopt},
    };
    for (const folder_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<player_folders> chosen = choose_player_folders(c.variables);
        // Stops the test on a mismatch, so that the check of chosen below also covers the
        // dereference of c.chosen.
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->play, c.chosen->play);
            EXPECT_EQ(chosen->settings_folder, c.chosen->settings_folder);
        }
    }
}

// Every file the game reads, in every language, is reached through a link.
TEST(PlayerFolders, LinkEveryFileTheGameReads)
{
    const std::vector<std::string> names = installed_data_names();
    std::vector<std::string> read = {title_picture_file, game_background_file, finale_picture_file,
                                     pointer_file, font_f12_file, font_f16_file, font_f18_file,
                                     "muz/snd1.wav", "muz/muz7.kes"};
    for (const language_table *l : languages())
        for (const char *name : language_file_names)
            read.push_back(language_file(*l, name));
    for (const std::string &file : read) {
        // Links are made for top-level names only, so the first path part decides: "muz/snd1.wav"
        // needs "muz". Without a slash find gives npos and substr keeps the whole name.
        const std::string first = file.substr(0, file.find('/'));
        EXPECT_NE(std::find(names.begin(), names.end(), first), names.end()) << file;
        // The first part alone would let a misspelt file inside a linked folder pass, so the whole
        // path must exist in the data too.
        EXPECT_TRUE(fs::exists(fs::path(KESMORA_DATA_DIR) / file)) << file;
    }
}

// The installed game settling in a home folder made here, with the build's
// data standing for the installed data. Each run is a child process: it
// changes its working folder and environment.
class InstalledGame : public ::testing::Test
{
protected:
    // Declared before home and play, because members are initialised in this order and both paths
    // are built from it.
    fresh_folder scratch;
    const std::string home = scratch.path + "/home";
    const std::string play = home + "/.local/share/kesmora";

    // The child's status: 0 settled in the play folder, 1 refused, 2 settled
    // elsewhere or with the settings elsewhere.
    int settle(bool with_home = true)
    {
        return run_in_child([&] {
            // Bases inherited from the desktop would win over the home and lead the run out of the
            // scratch folder.
            unsetenv("XDG_DATA_HOME");
            unsetenv("XDG_CONFIG_HOME");
            // The folder chosen for the settings wins over a file named here.
            setenv("KESMORA_SETTINGS", "elsewhere.txt", 1);
            if (with_home)
                setenv("HOME", home.c_str(), 1);
            else
                unsetenv("HOME");
            setenv(installed_data_variable, KESMORA_DATA_DIR, 1);
            std::string complaint;
            // Status 3 is a refusal with some other complaint, which keeps a folder that cannot be
            // made apart from a missing home.
            if (!settle_installed_game(complaint))
                return complaint == no_player_folder_complaint ? 1 : 3;
            // The working folder is reported with its links resolved, so play is resolved as well;
            // a temporary folder reached through a link would otherwise never compare equal.
            const bool here = fs::current_path() == fs::canonical(play);
            const bool settings = settings_file() == home + "/.config/kesmora/settings.txt";
            return here && settings ? 0 : 2;
        }, child_limit_s);
    }

    // The exact text a link must hold: read_symlink returns the stored target unresolved, so the
    // expected path has to be the canonical one.
    std::string data(const std::string &name) const
    {
        return fs::canonical(KESMORA_DATA_DIR).string() + "/" + name;
    }
};

TEST_F(InstalledGame, MakesThePlayersFoldersLinkedToTheData)
{
    ASSERT_EQ(settle(), 0);
    EXPECT_TRUE(fs::is_directory(home + "/.config/kesmora"));
    for (const std::string &name : installed_data_names()) {
        // An assertion, because read_symlink throws on anything that is not a link.
        ASSERT_TRUE(fs::is_symlink(play + "/" + name)) << name;
        EXPECT_EQ(fs::read_symlink(play + "/" + name), data(name));
    }
    EXPECT_TRUE(fs::exists(play + "/" + text_file)) << "the link leads to the data";
}

TEST_F(InstalledGame, RepointsItsLinksButKeepsThePlayersOwnFiles)
{
    fs::create_directories(play);
    // This target does not exist, so fs::exists says false for the link although its name is
    // taken.
    fs::create_symlink("/nowhere/grafika", play + "/grafika");
    std::ofstream(play + "/" + text_file) << "own text";
    fs::create_directory(play + "/muz");
    ASSERT_EQ(settle(), 0);
    EXPECT_EQ(fs::read_symlink(play + "/grafika"), data("grafika"));
    // Reading through a link would show the data's text instead of the player's, so the kind of
    // file is settled first.
    ASSERT_FALSE(fs::is_symlink(play + "/" + text_file));
    std::ifstream kept(play + "/" + text_file);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "own text");
    // is_directory follows links and would accept a link to the data's own folder; the second half
    // rules that out.
    EXPECT_TRUE(fs::is_directory(play + "/muz") && !fs::is_symlink(play + "/muz"));
    EXPECT_TRUE(fs::is_empty(play + "/muz"));
}

TEST_F(InstalledGame, RefusesWithoutAHome)
{
    EXPECT_EQ(settle(false), 1);
    // The home is only a path until something creates it, so this shows that a refusal leaves
    // nothing behind.
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(InstalledGame, SaysWhyWhenItsFolderCannotBeMade)
{
    // A file where the folder above the play folder should be.
    fs::create_directories(home + "/.local");
    // A path cannot pass through a regular file, so making the play folder fails whatever the
    // permissions, even for root.
    std::ofstream(home + "/.local/share") << "in the way";
    EXPECT_EQ(settle(), 3);
}

// Not installed, the game plays where it was started, as from the build.
TEST(NotInstalled, StaysWhereItStarted)
{
    fresh_folder scratch;
    working_folder here(scratch.path);
    const int status = run_in_child([] {
        unsetenv(installed_data_variable);
        unsetenv("KESMORA_SETTINGS");
        std::string complaint;
        // Taken before settling, inside the child, so that any change of folder shows up in the
        // comparison.
        const std::string before = fs::current_path();
        if (!settle_installed_game(complaint))
            return 1;
        return fs::current_path() == before && settings_file() == "settings.txt" ? 0 : 2;
    }, child_limit_s);
    EXPECT_EQ(status, 0);
}

}  // namespace
