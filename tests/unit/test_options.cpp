// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/options.h"
#include "resources/installed_game.h"
#include "support/data_folder.h"

namespace {

// Takes the arguments without the program's name and puts one in front, since the parser gets a
// count and an array as `main` would: `{"--scale", "3"}` arrives as three entries. The vector
// comes by value, so the insertion leaves the caller's table of cases alone.
command_line read(std::vector<const char *> args)
{
    args.insert(args.begin(), "kesmora");
    return read_command_line(static_cast<int>(args.size()), args.data());
}

using request = command_line::request;

// Looked up once and later compared by address, so these tests rely on `find_language`,
// `chosen_language` and `languages()` handing out the same table objects.
const language_table *polish = find_language("pl");
const language_table *english = find_language("en");

// Of two options that set the same thing the later wins: `--windowed --fullscreen` ends
// fullscreen, the reverse ends windowed, and `--language pl` followed by `--language=en` gives
// English.
TEST(CommandLine, ChoicesForThisGameLieOverTheKeptSettings)
{
    // The kept scale of 2 differs from the 3 and 1 the options ask for, and fullscreen is on, so
    // an option that was ignored would show.
    const settings kept{true, 2, true};
    const struct
    {
        std::vector<const char *> args;
        settings expected;
    } cases[] = {
        {{}, kept},
        {{"--scale", "3"}, {true, 3, true}},
        {{"--scale=1"}, {true, 1, true}},
        {{"--windowed"}, {true, 2, false}},
        {{"--windowed", "--fullscreen"}, {true, 2, true}},
        {{"--fullscreen", "--windowed"}, {true, 2, false}},
        {{"--language", "pl"}, {true, 2, true, polish}},
        {{"--language=en"}, {true, 2, true, english}},
        {{"--language", "pl", "--language=en"}, {true, 2, true, english}},
        {{"--language=en", "--scale", "1", "--language", "pl"}, {true, 1, true, polish}},
    };
    for (const auto &c : cases) {
        const command_line line = read(c.args);
        EXPECT_EQ(line.what, request::play);
        EXPECT_EQ(with_command_line(kept, line), c.expected) << c.args.size() << " arguments";
    }
    EXPECT_TRUE(with_command_line(settings{}, read({"--mute"})).muted);
    const settings kept_polish{false, 1, false, polish};
    // The scale asked for equals the kept one, so the whole result must equal what was kept; a
    // language wiped by a command line that names none would break the equality.
    EXPECT_EQ(with_command_line(kept_polish, read({"--scale", "1"})), kept_polish) << "the kept language stays";
}

TEST(CommandLine, RefusesWithOneLineNamingTheFault)
{
    const struct
    {
        std::vector<const char *> args;
        // Text that must occur in the complaint. The quotes belong to it: `--scale=22` has to be
        // reported as "22" whole, and `--scale=` as an empty pair of quotes, unlike a bare
        // `--scale`, which has no value to quote. `--language --help` is refused over "--help", so
        // the word after an option is taken as its value even when it looks like an option itself.
        const char *named;
    } cases[] = {
        {{"--bogus"}, "\"--bogus\""},
        {{"-h"}, "\"-h\""},
        {{"level5"}, "\"level5\""},
        {{"--scale"}, "--scale needs"},
        {{"--scale", "0"}, "\"0\""},
        {{"--scale", "5"}, "\"5\""},
        {{"--scale=22"}, "\"22\""},
        {{"--scale", "x"}, "\"x\""},
        {{"--scale="}, "\"\""},
        {{"--help", "--oops"}, "\"--oops\""},
        {{"--language"}, "--language needs"},
        {{"--language", "de"}, "\"de\""},
        {{"--language=PL"}, "\"PL\""},
        {{"--language", "pl_PL.UTF-8"}, "\"pl_PL.UTF-8\""},
        {{"--language", "auto"}, "\"auto\""},
        {{"--language="}, "\"\""},
        {{"--language", "--help"}, "\"--help\""},
        {{"--languages=pl"}, "\"--languages=pl\""},
    };
    for (const auto &c : cases) {
        const command_line line = read(c.args);
        EXPECT_EQ(line.what, request::refused) << c.args.front();
        EXPECT_NE(line.complaint.find(c.named), std::string::npos) << line.complaint;
        // The run tests below expect the usage to start on the line after the complaint, so the
        // complaint may hold no line break of its own.
        EXPECT_EQ(line.complaint.find('\n'), std::string::npos) << line.complaint;
    }
}

TEST(CommandLine, ARefusedLanguageNamesTheGamesLanguages)
{
    // A missing, an unknown and an empty value. The first entry spells out its type because the
    // element type is deduced from it; the bare brace lists after it say nothing about theirs.
    for (const std::vector<const char *> &args :
         {std::vector<const char *>{"--language"}, {"--language", "xx"}, {"--language="}}) {
        const command_line line = read(args);
        ASSERT_EQ(line.what, request::refused);
        // Goes through the game's own list, so a language added there is checked without touching
        // this test. The space before the code keeps it from matching the tail of a longer word.
        for (const language_table *l : languages())
            EXPECT_NE(line.complaint.find(std::string(" ") + l->code), std::string::npos)
                << l->code << " is not named in: " << line.complaint;
    }
}

// The command line's language over the kept one over the desktop's.
TEST(CommandLine, TheLanguageIsChosenByOptionThenSettingThenDesktop)
{
    const locale_variables no_desktop{};
    const locale_variables desktop_polish{std::nullopt, std::nullopt, std::nullopt, "pl_PL.UTF-8"};
    // This desktop and the next both have Polish in LANG, yet mean English: here LANGUAGE comes
    // first, below the C locale in LC_ALL overrules LANGUAGE as well. Reading LANG alone would
    // fail both.
    const locale_variables desktop_english{"en", std::nullopt, std::nullopt, "pl_PL.UTF-8"};
    const locale_variables desktop_c{"pl", "C.UTF-8", std::nullopt, "pl_PL.UTF-8"};
    const struct
    {
        std::vector<const char *> args;
        // Null means that no language was kept, which leaves the choice to the desktop unless an
        // option names one.
        const language_table *kept;
        locale_variables desktop;
        const language_table *expected;
    } cases[] = {
        {{}, nullptr, no_desktop, english},
        {{}, nullptr, desktop_polish, polish},
        {{}, nullptr, desktop_english, english},
        {{}, nullptr, desktop_c, english},
        {{"--mute"}, nullptr, desktop_polish, polish},
        {{}, english, desktop_polish, english},
        {{}, polish, desktop_english, polish},
        {{}, polish, desktop_c, polish},
        {{}, polish, no_desktop, polish},
        {{"--language", "en"}, polish, desktop_polish, english},
        {{"--language=pl"}, english, desktop_english, polish},
        {{"--language=pl"}, nullptr, desktop_c, polish},
        {{"--language", "en"}, nullptr, desktop_polish, english},
    };
    for (const auto &c : cases) {
        const command_line line = read(c.args);
        ASSERT_EQ(line.what, request::play);
        const settings kept{true, 2, false, c.kept};
        const language_table *chosen = chosen_language(line, kept, c.desktop);
        // Fatal on null, because the message of the next check reads the chosen table's code.
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen, c.expected) << chosen->code << " with " << c.args.size() << " arguments, kept "
                                      << (c.kept ? c.kept->code : "auto");
    }
}

TEST(CommandLine, HelpWinsOverVersion)
{
    EXPECT_EQ(read({"--version"}).what, request::version);
    EXPECT_EQ(read({"--version", "--help"}).what, request::help);
    EXPECT_EQ(read({"--help", "--version"}).what, request::help);
}

// A status of -1 stands for a run that gave no exit status: the pipes could not be made, or a
// signal ended the game.
struct finished_run
{
    int status = -1;
    std::string out, err;
};

// Reads until the end of the stream or an error. A pipe ends only when every copy of its writing
// end is closed, so the caller must close its own copies first.
std::string read_all(int fd)
{
    std::string text;
    std::array<char, 4096> buffer;
    // The leading `::` selects the system call; a plain `read` would find the command line helper
    // of that name above.
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
    return text;
}

using environment = std::vector<std::pair<const char *, const char *>>;

// The game itself, with no display to open a window on: an answer that
// tried to open one would fail instead. No locale or settings file is
// named but those in `env`, where a null value unsets the variable.
finished_run run_game(const std::vector<std::string> &args, const environment &env = {})
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // Cleared before `env` is applied; the other way round the variables a test asks for would
        // be lost.
        for (const char *name : {"DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "KESMORA_SETTINGS"})
            unsetenv(name);
        for (const auto &[name, value] : env)
            value ? setenv(name, value, 1) : unsetenv(name);
        // `execv` wants pointers to non-const characters, hence the casts. The pointers lead into
        // `args`, which outlives the call, and the null at the end marks the end of the list.
        std::vector<char *> argv{const_cast<char *>(KESMORA_BINARY)};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // A pending alarm survives `execv`, so a game that hangs gets SIGALRM after ten seconds
        // instead of holding up the tests.
        alarm(10);
        execv(KESMORA_BINARY, argv.data());
        // Reached only when `execv` fails. `_exit` leaves out the exit handlers and the buffered
        // output copied from the test process.
        _exit(127);
    }
    // With these left open, `read_all` would wait for ever on an end that this process itself
    // holds back.
    close(out[1]);
    close(err[1]);
    finished_run run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    close(out[0]);
    close(err[0]);
    int status;
    // Waited for after the reading: a game blocked on a full pipe could not exit while nobody
    // emptied it.
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// In a folder of its own, so that no settings file left there chooses the
// help's language.
class CommandLineRun : public in_fresh_folder
{
protected:
    // The path is relative: the file lands in the test's current folder, which the forked game
    // inherits. Earlier content is replaced.
    static void write_settings(const std::string &content)
    {
        std::ofstream("settings.txt", std::ios::binary) << content;
    }
};

TEST_F(CommandLineRun, EveryAnswerLeavesWithoutAWindow)
{
    const finished_run help = run_game({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char *part : {"Usage: kesmora", "--mute", "--scale N", "--fullscreen", "--windowed", "--version",
                             "Esc", "F11", "progress  /", "/data.txt", "settings  /"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " is not in:\n" << help.out;

    const finished_run version = run_game({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kesmora 1.0\n");
    EXPECT_EQ(version.err, "");

    // A refusal exits with 2 and writes to the error stream alone. `rfind(text, 0) == 0` asks
    // whether the output starts with the text.
    for (const std::vector<std::string> &refused : {std::vector<std::string>{"--fulscreen"}, {"--scale", "9"}}) {
        const finished_run run = run_game(refused);
        EXPECT_EQ(run.status, 2) << refused.front();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("kesmora: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nUsage: kesmora"), std::string::npos) << run.err;
    }
}

// Installed, the game answers from the player's folder, which it makes, or
// says why there is none.
TEST_F(CommandLineRun, TheInstalledGameAnswersFromThePlayersFolder)
{
    const std::string home = std::filesystem::current_path().string() + "/home";
    // HOME has to stay the last pair, for the homeless run below takes it away through `back()`.
    // The XDG variables are unset so that the folders come from HOME.
    const environment installed{{installed_data_variable, KESMORA_DATA_DIR}, {"XDG_DATA_HOME", nullptr},
                                {"XDG_CONFIG_HOME", nullptr}, {"HOME", home.c_str()}};
    const finished_run help = run_game({"--help"}, installed);
    EXPECT_EQ(help.status, 0) << help.err;
    for (const std::string &line : {"  progress  " + home + "/.local/share/kesmora/data.txt\n",
                                   "  settings  " + home + "/.config/kesmora/settings.txt\n"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " is not in:\n" << help.out;
    EXPECT_TRUE(std::filesystem::is_symlink(home + "/.local/share/kesmora/grafika"));

    environment homeless = installed;
    homeless.back().second = nullptr;
    // One option that just prints an answer and one that would go on to play: both stop with 1,
    // not the 2 of a refused command line.
    for (const char *option : {"--version", "--mute"}) {
        const finished_run run = run_game({option}, homeless);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kesmora: neither XDG_DATA_HOME nor HOME is set\n") << option;
    }
}

// Letters, not bytes: the terminal shows "ę" in one column.
std::size_t columns(const std::string &text)
{
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. "ę" is 0xC4 0x99: the first
    // masks to 0xC0 and counts, the second to 0x80 and does not, so the letter adds one.
    for (const unsigned char byte : text)
        n += (byte & 0xc0) != 0x80;
    return n;
}

// The help's list of files in language `l`: each label is on its own line
// and the paths after them start in one column.
void expect_files_listed(const std::string &help, const language_table &l)
{
    const std::size_t heading = help.find(l.help_files);
    ASSERT_NE(heading, std::string::npos) << help;
    // Starts right behind the heading, so the heading text must bring its own line break for the
    // first line read to be the progress one.
    std::istringstream lines(help.substr(heading + std::string(l.help_files).size()));
    std::vector<std::size_t> path_columns;
    for (const char *label : {l.help_progress, l.help_settings}) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << help;
        EXPECT_EQ(line.rfind("  " + std::string(label) + "  ", 0), 0u) << line;
        const std::size_t path = line.find('/');
        ASSERT_NE(path, std::string::npos) << line;
        // Just spaces may stand between label and path. For "progress" the search starts at 8 + 2
        // = 10 and must stop at the slash. Both positions are byte offsets, so letters of several
        // bytes do no harm here.
        EXPECT_EQ(line.find_first_not_of(' ', std::string(label).size() + 2), path) << line;
        // Compared in columns, since a label with such letters shifts the byte offset but not what
        // the terminal shows.
        path_columns.push_back(columns(line.substr(0, path)));
    }
    EXPECT_EQ(path_columns[0], path_columns[1]) << l.code << ":\n" << help;
}

TEST_F(CommandLineRun, HelpIsInTheLanguageAskedFor)
{
    for (const language_table *l : languages()) {
        // Both spellings of the option, once after `--help` and once before it: the language must
        // be known before the help is printed, wherever it stands.
        for (const std::vector<std::string> &args : {std::vector<std::string>{"--help", "--language", l->code},
                                                      {std::string("--language=") + l->code, "--help"}}) {
            SCOPED_TRACE(args.back());
            // LANG names a language the game lacks, so Polish help can come only from the option.
            const finished_run help = run_game(args, {{"LANG", "xx_XX.UTF-8"}});
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.err, "");
            for (const char *part : {l->help_summary, l->help_options, l->help_keys, "\nUsage: kesmora ",
                                     "[--language CODE]", "/data.txt\n", "/settings.txt\n"})
                EXPECT_NE(help.out.find(part), std::string::npos) << part << " is not in:\n" << help.out;
            for (const language_table *other : languages()) {
                if (other == l)
                    continue;
                // No other language's keys heading may appear, which catches help put together
                // from two tables.
                EXPECT_EQ(help.out.find(other->help_keys), std::string::npos) << other->code << " keys";
            }
            expect_files_listed(help.out, *l);
        }
    }
}

TEST_F(CommandLineRun, HelpWithoutTheOptionSpeaksTheKeptThenTheDesktopsLanguage)
{
    const struct
    {
        const char *kept;  // the settings file, or null for none
        environment env;
        std::vector<std::string> args;
        const language_table *expected;
    } cases[] = {
        {nullptr, {}, {"--help"}, english},
        {nullptr, {{"LANG", "pl_PL.UTF-8"}}, {"--help"}, polish},
        {nullptr, {{"LC_MESSAGES", "pl_PL"}, {"LANG", "en_US.UTF-8"}}, {"--help"}, polish},
        {nullptr, {{"LANGUAGE", "de:pl"}, {"LANG", "en_GB"}}, {"--help"}, polish},
        {nullptr, {{"LANGUAGE", "pl"}, {"LC_ALL", "C.UTF-8"}}, {"--help"}, english},
        {"language = auto\n", {{"LC_ALL", "pl_PL.UTF-8"}}, {"--help"}, polish},
        {"language = en\n", {{"LC_ALL", "pl_PL.UTF-8"}}, {"--help"}, english},
        {"language = pl\n", {{"LANG", "C"}}, {"--help"}, polish},
        {"language = pl\n", {{"LANG", "pl_PL.UTF-8"}}, {"--help", "--language=en"}, english},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "no settings file");
        // Each case sets up or removes the file itself, because all of them share one folder and a
        // file left by the case before would choose the language.
        if (c.kept)
            write_settings(c.kept);
        else
            std::remove("settings.txt");
        const finished_run help = run_game(c.args, c.env);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(c.expected->help_summary), std::string::npos)
            << c.expected->code << " expected, after " << c.env.size() << " variables:\n"
            << help.out;
    }
}

TEST_F(CommandLineRun, ARefusalKeepsTheUsageInEnglish)
{
    // Both the kept setting and LANG ask for Polish, so English here cannot come from either of
    // them.
    write_settings("language = pl\n");
    const finished_run run = run_game({"--language", "de"}, {{"LANG", "pl_PL.UTF-8"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kesmora: --language takes ", 0), 0u) << run.err;
    // The rejected value closes the complaint and the usage follows on the very next line.
    EXPECT_NE(run.err.find("\"de\"\nUsage: kesmora "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[--language CODE]"), std::string::npos) << run.err;
}

}  // namespace
