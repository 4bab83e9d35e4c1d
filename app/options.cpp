// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "resources/progress.h"

// Turns the program's arguments into a command_line record, lays the choices in it over the kept
// settings, and answers the requests that need no game. read_command_line walks the arguments
// through read_argument and stops at the first refusal. The caller then looks at the record's
// request: for play it merges the settings with with_command_line, for anything else it returns
// the exit status from answer_command_line. The texts below are what that answer prints.
static const char version_line[] = "kesmora 1.0";

static const char usage[] = "Usage: kesmora [--mute] [--scale N] [--fullscreen | --windowed]\n"
                            "       kesmora --help | --version\n";

// The range 1 to 4 is plain text here, while the refusals print largest_scale, so a change to that
// constant needs this text edited too.
static const char options_text[] =
    "Options (for this game only; toggles made in the game are kept):\n"
    "  --mute          start with the music and the click muted\n"
    "  --scale N       show the picture N times its size, 1 to 4 (default: the\n"
    "                  largest that fits the screen)\n"
    "  --fullscreen    start in fullscreen\n"
    "  --windowed      start in a window\n"
    "  --help          print this help and leave\n"
    "  --version       print the version and leave\n";

static const char keys_text[] =
    "Keys:\n"
    "  drag with the left button   slide a row or a column one cell\n"
    "  arrows                      move the cursor over the board\n"
    "  Shift+arrows                slide the cursor's row or column\n"
    "  Ctrl+Z, Backspace           take the last slide back\n"
    "  Ctrl+Y, Ctrl+Shift+Z        make it again\n"
    "  S                           the next speed\n"
    "  Enter, Space                go on, as a click on DALEJ\n"
    "  M                           mute or unmute\n"
    "  F11, Alt+Enter              fullscreen or a window\n"
    "  Esc                         leave the game\n";

static bool choose_scale(const char *value, command_line &line)
{
    int scale;
    // The null test comes first: value is null when --scale is the last argument. The record is
    // written only after a successful read.
    if (!value || !read_fixed_scale(value, scale))
        return false;
    line.scale = scale;
    return true;
}

static void refuse(command_line &line, const std::string &why)
{
    line.what = command_line::request::refused;
    line.complaint = why;
}

// Reads one argument, and the value after it when it takes one; false once
// something is refused.
static bool read_argument(int argc, const char *const *argv, int &i, command_line &line)
{
    const std::string arg = argv[i];
    if (arg == "--help")
        line.what = command_line::request::help;
    else if (arg == "--version")
        line.what = command_line::request::version;
    else if (arg == "--mute")
        line.muted = true;
    else if (arg == "--fullscreen")
        line.fullscreen = true;
    else if (arg == "--windowed")
        line.fullscreen = false;
    else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
        const bool joined = arg != "--scale";
        // For "--scale=3" the value points just past the equals sign in the same argument. For
        // "--scale 3" the step of i takes the next argument, and since i is the caller's loop
        // counter, the 3 is not read again as an option.
        const char *value = joined ? argv[i] + std::strlen("--scale=") : (i + 1 < argc ? argv[++i] : nullptr);
        if (!choose_scale(value, line)) {
            // A null value must take the second message, as no std::string can be built from it.
            refuse(line, value ? "--scale takes 1 to " + std::to_string(largest_scale) + ", not \"" +
                                     std::string(value) + "\""
                               : "--scale needs a number, 1 to " + std::to_string(largest_scale));
            return false;
        }
    } else {
        refuse(line, "unknown option \"" + arg + "\"");
        return false;
    }
    return true;
}

command_line read_command_line(int argc, const char *const *argv)
{
    command_line line;
    for (int i = 1; i < argc; ++i) {
        // With --help --version the second argument sets version and the saved help is put back;
        // the other order needs nothing, as help simply overwrites. A refusal returns before this,
        // so it beats an earlier --help.
        const command_line::request before = line.what;
        if (!read_argument(argc, argv, i, line))
            return line;
        // --help wins over --version, whatever their order.
        if (before == command_line::request::help)
            line.what = before;
    }
    return line;
}

settings with_command_line(settings kept, const command_line &line)
{
    // An unset choice differs from a false one: --windowed stores false and so overrides a kept
    // fullscreen, while no option at all leaves it.
    kept.muted = line.muted.value_or(kept.muted);
    kept.scale = line.scale.value_or(kept.scale);
    kept.fullscreen = line.fullscreen.value_or(kept.fullscreen);
    return kept;
}

// A name in the game's folder as an absolute path, for the help to show.
static std::string in_game_folder(const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    char here[4096];
    // If the working directory can't be read, or its path doesn't fit the buffer, the help shows
    // the bare name.
    if (!getcwd(here, sizeof here))
        return name;
    return std::string(here) + "/" + name;
}

static void print_help()
{
    std::printf("Kesmora: slide the rows and columns of the board until it matches the goal.\n\n%s\n%s\n%s\n",
                usage, options_text, keys_text);
    std::printf("Files:\n  progress  %s\n  settings  %s\n", in_game_folder(progress_file_name).c_str(),
                in_game_folder(settings_file()).c_str());
}

int answer_command_line(const command_line &line)
{
    switch (line.what) {
    case command_line::request::help:
        print_help();
        return 0;
    case command_line::request::version:
        std::printf("%s\n", version_line);
        return 0;
    case command_line::request::refused:
        // The complaint goes to stderr, leaving stdout empty; usage brings its own final newline.
        std::fprintf(stderr, "kesmora: %s\n%s", line.complaint.c_str(), usage);
        return 2;
    case command_line::request::play:
        break;
    }
    return 0;
}
