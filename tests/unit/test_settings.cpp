// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/settings.h"
#include "support/child_run.h"
#include "support/data_folder.h"

// Failures print the settings as their file would say them.
void PrintTo(const settings &s, std::ostream *out)
{
    *out << format_settings(s);
}

namespace {

constexpr unsigned child_limit_s = 10;

// Every test starts in a folder of its own with no settings variable set, so the relative name
// used by the helpers is the very file that the loading and keeping functions work on.
class SettingsFile : public in_fresh_folder
{
protected:
    // A value inherited from the shell would send loads and saves to another file than the one the
    // helpers touch.
    void SetUp() override { unsetenv("KESMORA_SETTINGS"); }
    static void write_file(const std::string &content)
    {
        // The temporary stream is closed at the end of this statement, so the content is complete
        // on disk before a test loads it.
        std::ofstream("settings.txt", std::ios::binary) << content;
    }
    // Gives an empty string when the file is missing.
    static std::string read_file()
    {
        std::ifstream f("settings.txt", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsFile, WhatTheGameWritesReadsBackTheSame)
{
    // The fields run muted, scale, fullscreen, language; a language left out is null, which stands
    // for auto.
    for (const settings s : {settings{}, settings{true, 3, true}, settings{false, 1, true}, settings{true, 4, false}}) {
        SCOPED_TRACE(format_settings(s));
        write_file(format_settings(s));
        EXPECT_EQ(load_settings(), s);
    }
    for (const language_table *l : languages()) {
        const settings s{false, 2, true, l};
        SCOPED_TRACE(format_settings(s));
        write_file(format_settings(s));
        EXPECT_EQ(load_settings(), s);
    }
}

TEST_F(SettingsFile, TheLanguageIsAutoOrOneTheGameHas)
{
    // Names and codes must match exactly, case included. The last fit line wins and an unfit one
    // is skipped: "en" then "auto" ends as auto, whereas "pl" then "de" stays "pl", because the
    // game has no "de".
    const struct
    {
        const char *line;
        const char *expected;  // a code, or null for auto
    } cases[] = {
        {"language = pl\n", "pl"},
        {"language = en\n", "en"},
        {"  language\t=en \r\n", "en"},
        {"language = auto\n", nullptr},
        {"language = en\nlanguage = auto\n", nullptr},
        {"language = pl\nlanguage = de\n", "pl"},
        {"language = de\n", nullptr},
        {"language = PL\n", nullptr},
        {"language = pl_PL.UTF-8\n", nullptr},
        {"language = \n", nullptr},
        {"language = Auto\n", nullptr},
        {"Language = pl\n", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        write_file(c.line);
        const settings s = load_settings();
        EXPECT_EQ(s.language, c.expected ? find_language(c.expected) : nullptr);
        // The language is taken from the loaded value itself, so this comparison can fail only on
        // the other three fields. The extra parentheses keep the commas in the braces from
        // splitting the macro's arguments.
        EXPECT_EQ(s, (settings{false, scale_to_fit, false, s.language})) << "only the language was read";
    }
    // The newline in front makes sure auto stands on a line of its own rather than inside another
    // one.
    EXPECT_NE(format_settings(settings{}).find("\nlanguage = auto\n"), std::string::npos) << format_settings({});
}

TEST_F(SettingsFile, UnfitFilesMeanTheDefaults)
{
    const settings defaults;
    const struct
    {
        const char *what;
        // A string rather than a char pointer, so that the zero byte in the garbage case does not
        // cut the content short. The oversized case is 12 bytes longer than the limit, and its fit
        // first line must not count either.
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"binary garbage", std::string("\x7f" "ELF\0\1\2muted\xff=\xfe", 14)},
        {"values out of range", "muted = maybe\nscale = 5\nscale = 0\nfullscreen = 1\nlanguage = xx\n"},
        {"names in another case", "Muted = yes\nFULLSCREEN = yes\n"},
        {"no equals sign", "muted yes\nfullscreen\n"},
        {"oversized, though its first line is fit",
         "muted = yes\n" + std::string(settings_size_limit, '#')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.content);
        EXPECT_EQ(load_settings(), defaults);
    }
}

TEST_F(SettingsFile, WhatIsNotAFileMeansTheDefaults)
{
    EXPECT_EQ(load_settings(), settings{}) << "missing";
    ASSERT_EQ(mkdir("settings.txt", 0700), 0);
    EXPECT_EQ(load_settings(), settings{}) << "a folder";
    // The three kinds share one name in turn, so the folder has to go before the FIFO can be made.
    ASSERT_EQ(rmdir("settings.txt"), 0);
    ASSERT_EQ(mkfifo("settings.txt", 0600), 0);
    // A FIFO with no writer would block a plain read: the child fails if it hangs.
    EXPECT_EQ(run_in_child([] { return load_settings() == settings{} ? 0 : 1; }, child_limit_s), 0) << "a FIFO";
}

TEST_F(SettingsFile, UnknownLinesAndBlanksAroundValuesAreForgiven)
{
    // Blanks, tabs and the carriage return around "muted" and "yes" are dropped, and "scale=2"
    // needs no blanks at all. The comment, the unknown name and the bare word are skipped without
    // spoiling the lines after them.
    write_file("# a comment\nvolume = 11\n\r\n  muted\t=  yes \r\nscale=2\nfullscreen = yes\nwhatever\n");
    EXPECT_EQ(load_settings(), (settings{true, 2, true}));
}

TEST_F(SettingsFile, AToggleIsKeptAndTurnedBack)
{
    write_file(format_settings(settings{false, 2, false}));
    keep_fullscreen(true);
    EXPECT_EQ(load_settings(), (settings{false, 2, true}));
    keep_muted(true);
    // The second toggle must carry over the first one and the scale of 2, which neither call was
    // given.
    EXPECT_EQ(load_settings(), (settings{true, 2, true}));
    keep_fullscreen(false);
    keep_muted(false);
    // Compares the bytes rather than the loaded values, so a line added, lost or moved would show.
    EXPECT_EQ(read_file(), format_settings(settings{false, 2, false})) << "turned back, the file is as it was";
}

TEST_F(SettingsFile, AChosenLanguageIsKeptAndTurnedBack)
{
    const settings before{true, 3, true};
    write_file(format_settings(before));
    for (const language_table *l : languages()) {
        keep_language(l);
        EXPECT_EQ(load_settings(), (settings{true, 3, true, l})) << l->code;
    }
    keep_muted(false);
    // The loop ended on the last language, so that is the one the file still holds here.
    EXPECT_EQ(load_settings(), (settings{false, 3, true, languages().back()})) << "another toggle keeps the language";
    keep_muted(true);
    keep_language(nullptr);
    EXPECT_EQ(read_file(), format_settings(before)) << "back to auto, the file is as it was";
}

// A toggle changes only its own line: a choice the command line made for
// one game is never written, since the file is read afresh.
TEST_F(SettingsFile, AToggleStartsAFileThatWasMissingOrUnfit)
{
    keep_muted(true);
    EXPECT_EQ(load_settings(), (settings{true, scale_to_fit, false}));
    // The scale is out of range and the rest is garbage, so the toggle starts from the defaults.
    // The muted state kept above is gone too, since this write replaces the whole file.
    write_file("scale = 9\n\x01\x02");
    keep_fullscreen(true);
    EXPECT_EQ(load_settings(), (settings{false, scale_to_fit, true}));
    write_file("language = xx\n\xff");
    keep_language(&home_language());
    EXPECT_EQ(load_settings(), (settings{false, scale_to_fit, false, &home_language()}));
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile)
{
    const std::string old = format_settings(settings{false, 3, false});
    write_file(old);
    const int status = run_in_child([] {
        // Going over the size limit raises a signal that kills the process by default; ignored, it
        // becomes a failed write that the code under test has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit no_growth{0, 0};
        // Done in the child because the limit holds for the whole process and, once the hard limit
        // is lowered, an ordinary user cannot raise it again.
        setrlimit(RLIMIT_FSIZE, &no_growth);
        keep_muted(true);
        // Shows only that the child came through the failed write; the checks on the folder below
        // judge the result.
        return 0;
    }, child_limit_s);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "a temporary file was left";
}

TEST_F(SettingsFile, TheEnvironmentNamesWhereTheyAreKept)
{
    ASSERT_EQ(mkdir("config", 0700), 0);
    setenv("KESMORA_SETTINGS", "config/kesmora-settings.txt", 1);
    keep_fullscreen(true);
    // Without the variable the name falls back to the working folder, where the toggle must have
    // written nothing.
    unsetenv("KESMORA_SETTINGS");
    EXPECT_EQ(load_settings(), settings{}) << "nothing beside the progress";
    setenv("KESMORA_SETTINGS", "config/kesmora-settings.txt", 1);
    EXPECT_EQ(load_settings(), (settings{false, scale_to_fit, true}));
    // The environment belongs to the process, so the name would otherwise reach later tests run in
    // it.
    unsetenv("KESMORA_SETTINGS");
}

}  // namespace
