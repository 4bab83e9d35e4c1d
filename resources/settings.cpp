// SPDX-License-Identifier: MIT
#include "resources/settings.h"

#include <cstdlib>
#include <sstream>

#include "platform/regular_file.h"

// Turns the settings text into a settings value and back, and rewrites the file when one choice
// changes. Loading finds the path, reads the text and hands it line by line to small value
// readers, which write their output only on success. Keeping a choice loads the file afresh,
// alters one member and replaces the whole file. The folder is shared state that decides the path,
// so it has to be set before the first load or keep meant to use it.
static const char default_settings_file[] = "settings.txt";
// The installed game's settings folder, once it has settled in the player's
// folders; empty until then.
static std::string settings_folder;
// The value for a choice left to the desktop or the screen.
static const char automatic[] = "auto";

static std::string trimmed(const std::string &s)
{
    // getline removes only the LF, so the CR of a CRLF file has to count as blank or "yes\r" would
    // be refused.
    const char *blank = " \t\r";
    const std::size_t first = s.find_first_not_of(blank);
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

static bool read_yes_no(const std::string &value, bool &out)
{
    if (value != "yes" && value != "no")
        return false;
    out = value == "yes";
    return true;
}

bool read_fixed_scale(const std::string &value, int &scale)
{
    // Exactly one character, so "04" and "+2" are refused. The comparison with '0' + largest_scale
    // works only while that limit is a single digit.
    if (value.size() != 1 || value[0] < '1' || value[0] > '0' + largest_scale)
        return false;
    scale = value[0] - '0';
    return true;
}

static bool read_scale(const std::string &value, int &out)
{
    if (value != automatic)
        return read_fixed_scale(value, out);
    out = scale_to_fit;
    return true;
}

static bool read_language(const std::string &value, const language_table *&out)
{
    // Null is a valid result here, so only the return value tells success from an unknown code.
    if (value == automatic) {
        out = nullptr;
        return true;
    }
    const language_table *named = find_language(value);
    if (!named)
        return false;
    out = named;
    return true;
}

static void read_line(const std::string &line, settings &s)
{
    // Lines starting with # get no special treatment: without a '=' they stop here, and "# muted =
    // yes" yields the name "# muted", which matches nothing.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    // A refused value is ignored, so "scale = 2" followed by "scale = 9" keeps 2; among valid
    // duplicates the last wins.
    if (name == "muted")
        read_yes_no(value, s.muted);
    else if (name == "fullscreen")
        read_yes_no(value, s.fullscreen);
    else if (name == "scale")
        read_scale(value, s.scale);
    else if (name == "language")
        read_language(value, s.language);
}

settings parse_settings(const std::string &text)
{
    settings s;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        read_line(line, s);
    return s;
}

static const char *yes_no(bool b)
{
    return b ? "yes" : "no";
}

std::string format_settings(const settings &s)
{
    std::ostringstream out;
    out << "# Kesmora's settings, kept between games.\n"
        << "# scale: auto (the largest that fits the screen) or 1 to " << largest_scale << ".\n"
        << "# language: auto (the desktop's) or one of:";
    for (const language_table *l : languages())
        out << ' ' << l->code;
    out << ".\n"
        << "muted = " << yes_no(s.muted) << '\n'
        << "scale = ";
    // Written as a word because read_scale refuses "0".
    if (s.scale == scale_to_fit)
        out << automatic;
    else
        out << s.scale;
    out << '\n'
        << "fullscreen = " << yes_no(s.fullscreen) << '\n'
        << "language = " << (s.language ? s.language->code : automatic) << '\n';
    return out.str();
}

void keep_settings_in(const std::string &folder)
{
    settings_folder = folder;
}

std::string settings_file()
{
    if (!settings_folder.empty())
        return settings_folder + "/" + default_settings_file;
    const char *chosen = std::getenv("KESMORA_SETTINGS");
    // A variable set to nothing counts as unset.
    return chosen && *chosen ? chosen : default_settings_file;
}

settings load_settings()
{
    // One byte past the limit tells an oversized file from one just at it.
    std::string text;
    if (!read_regular_file(settings_file().c_str(), settings_size_limit + 1, text) ||
        text.size() > settings_size_limit)
        return {};
    return parse_settings(text);
}

template <typename Change>
static void keep(Change change)
{
    // Starts from defaults if loading fails. The file is then written anew from the struct, so
    // skipped lines and hand-written remarks do not survive.
    settings s = load_settings();
    change(s);
    replace_file_whole(settings_file(), format_settings(s));
}

void keep_muted(bool muted)
{
    keep([muted](settings &s) { s.muted = muted; });
}

void keep_fullscreen(bool fullscreen)
{
    keep([fullscreen](settings &s) { s.fullscreen = fullscreen; });
}

void keep_language(const language_table *language)
{
    keep([language](settings &s) { s.language = language; });
}
