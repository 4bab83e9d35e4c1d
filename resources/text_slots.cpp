// SPDX-License-Identifier: MIT
#include "resources/text_slots.h"

#include <algorithm>

#include "platform/regular_file.h"
#include "resources/data_files.h"
#include "resources/languages.h"
#include "resources/utf8.h"

std::string text_slots[text_slot_count];

// Ctrl-Z ends a text file, as on the system the text file comes from.
constexpr char end_of_text = 26;

// The file's bytes up to its end or its first Ctrl-Z; false when it is
// missing or not a regular file.
static bool read_text_file(const std::string &path, std::string &content)
{
    if (!read_regular_file(path.c_str(), text_file_limit, content))
        return false;
    content.resize(std::min(content.find(end_of_text), content.size()));
    return true;
}

// Line k goes to slot k - 1. LF ends a line and a CR just before it belongs
// to the line end; any other CR stays in the line. A line end at the very
// end does not start a further line. A line too long for the screen is cut,
// between two characters.
void load_text_slots()
{
    for (std::string &slot : text_slots)
        slot.clear();
    std::string content;
    if (!read_text_file(language_file(*current_language, text_file), content))
        return;
    std::size_t start = 0;
    for (int i = 0; i < text_slot_count && start < content.size(); ++i) {
        std::size_t end = content.find('\n', start);
        const bool has_line_end = end != std::string::npos;
        if (!has_line_end)
            end = content.size();
        std::size_t length = end - start;
        if (has_line_end && length > 0 && content[end - 1] == '\r')
            --length;
        const std::string_view line = std::string_view(content).substr(start, length);
        text_slots[i].assign(line, 0, utf8_cut(line, text_line_limit));
        start = end + 1;
    }
}

bool text_file_is_sound(const std::string &path)
{
    // One byte past the limit tells a file cut short by it.
    std::string content;
    return read_regular_file(path.c_str(), text_file_limit + 1, content) && content.size() <= text_file_limit &&
           is_utf8(content);
}
