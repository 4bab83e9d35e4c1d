// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"
#include "resources/progress.h"
#include "resources/utf8.h"

// Turns the program's arguments into a command_line value, lays that over the kept settings, and
// answers the requests that need no window. Arguments are read left to right into one record, and
// the first refused one ends the reading with its complaint stored there. main() calls
// answer_command_line() for everything but play, before it takes the folder lock. A choice left
// unset on the command line falls through to the kept settings, and a language unset there too
// falls through to the desktop's.
static const char version_line[] = "kesmora 1.0";

static const char usage[] = "Usage: kesmora [--mute] [--scale N] [--fullscreen | --windowed]\n"
                            "               [--language CODE]\n"
                            "       kesmora --help | --version\n";

// Writes line.scale only once the text has been read as a scale, so a refused value leaves the
// record's scale as it was. A null value, meaning none was given, is refused too.
static bool choose_scale(const char *value, command_line &line)
{
    int scale;
    if (!value || !read_fixed_scale(value, scale))
        return false;
    line.scale = scale;
    return true;
}

// The codes of the languages the game has, as "pl or en", for a complaint.
static std::string language_codes()
{
    const auto all = languages();
    std::string codes;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The last code is joined with " or ", earlier ones with a comma: three codes a, b, c give
        // "a, b or c", and a single code stands alone.
        if (i > 0)
            codes += i + 1 == all.size() ? " or " : ", ";
        codes += all[i]->code;
    }
    return codes;
}

static void refuse(command_line &line, const std::string &why)
{
    line.what = command_line::request::refused;
    line.complaint = why;
}

// Whether the argument is the option `name`, as "--name" or "--name=value".
static bool is_option(const std::string &arg, const std::string &name)
{
    // rfind from position 0 can match only at the start, and the "=" is part of the match, so
    // "--scaled" is not taken for "--scale".
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The option's value: after its "=", else the next argument, which is then
// taken; null when there is none.
static const char *option_value(const std::string &name, int argc, const char *const *argv, int &i)
{
    // For "--scale=3" this skips 7 + 1 characters and points at "3"; "--scale=" gives an empty
    // string, not null.
    if (argv[i] != name)
        return argv[i] + name.size() + 1;
    // Advancing the caller's index keeps the value from being read again as an option of its own.
    return i + 1 < argc ? argv[++i] : nullptr;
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
    else if (is_option(arg, "--scale")) {
        const char *value = option_value("--scale", argc, argv, i);
        if (!choose_scale(value, line)) {
            // Null must be told apart first, since a std::string cannot be built from it.
            refuse(line, value ? "--scale takes 1 to " + std::to_string(largest_scale) + ", not \"" +
                                     std::string(value) + "\""
                               : "--scale needs a number, 1 to " + std::to_string(largest_scale));
            return false;
        }
    } else if (is_option(arg, "--language")) {
        const char *value = option_value("--language", argc, argv, i);
        line.language = value ? find_language(value) : nullptr;
        if (!line.language) {
            refuse(line, value ? "--language takes " + language_codes() + ", not \"" + std::string(value) + "\""
                               : "--language needs a language: " + language_codes());
            return false;
        }
    } else {
        refuse(line, "unknown option \"" + arg + "\"");
        return false;
    }
    return true;
}

// A refusal wins even after --help, because it returns before the earlier request is restored.
// Reading goes on after --help, so a later --language still picks the language of the help.
command_line read_command_line(int argc, const char *const *argv)
{
    command_line line;
    for (int i = 1; i < argc; ++i) {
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
    // The optionals tell "not given" from false: --windowed overrides a kept fullscreen, while no
    // option at all leaves it alone.
    kept.muted = line.muted.value_or(kept.muted);
    kept.scale = line.scale.value_or(kept.scale);
    kept.fullscreen = line.fullscreen.value_or(kept.fullscreen);
    if (line.language)
        kept.language = line.language;
    return kept;
}

const language_table *chosen_language(const command_line &line, const settings &kept,
                                      const locale_variables &desktop)
{
    const language_table *chosen = with_command_line(kept, line).language;
    return chosen ? chosen : desktop_language(desktop);
}

// The columns a label of the UTF-8 tables takes on a terminal: one a
// letter, though "ę" is two bytes.
static std::size_t columns(const std::string &text)
{
    std::u32string letters;
    decode_utf8(text, letters);
    return letters.size();
}

// The width must be at least the label's own columns: the subtraction is unsigned and would wrap
// to a huge count. With width 11, a label of 8 letters gets 3 spaces.
static std::string padded(const std::string &label, std::size_t width)
{
    return label + std::string(width - columns(label), ' ');
}

static void print_help(const language_table &l)
{
    std::printf("%s\n%s\n%s\n%s\n", l.help_summary, usage, l.help_options, l.help_keys);
    // The paths line up whichever label is the longer in this language.
    const std::size_t width = std::max(columns(l.help_progress), columns(l.help_settings));
    std::printf("%s  %s  %s\n  %s  %s\n", l.help_files, padded(l.help_progress, width).c_str(),
                absolute_path(progress_file_name).c_str(), padded(l.help_settings, width).c_str(),
                absolute_path(settings_file()).c_str());
}

int answer_command_line(const command_line &line)
{
    switch (line.what) {
    case command_line::request::help:
        // The settings are loaded here because main() answers before it loads them for play.
        print_help(*chosen_language(line, load_settings(), desktop_locale_variables()));
        return 0;
    case command_line::request::version:
        std::printf("%s\n", version_line);
        return 0;
    case command_line::request::refused:
        std::fprintf(stderr, "kesmora: %s\n%s", line.complaint.c_str(), usage);
        return 2;
    case command_line::request::play:
        break;
    }
    return 0;
}
