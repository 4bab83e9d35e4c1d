// SPDX-License-Identifier: MIT
// load_text_slots against a plain line split of the same bytes: only the
// file's first bytes count, Ctrl-Z ends the text, LF ends a line, one CR
// before it belongs to the line end, a slot holds a line's start only, cut
// between two UTF-8 characters, and the slots past the last line are empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "resources/text_slots.h"

namespace {

constexpr char end_of_text = 26;

std::vector<std::string> expected_lines(std::string content)
{
    content = content.substr(0, text_file_limit);
    content = content.substr(0, content.find(end_of_text));
    std::istringstream in(content);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < text_slot_count && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r' && !in.eof())
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The slot is the line, or a start of it within the limit that leaves no
// character split: only the bytes of the one character the limit would have
// split are left out, three at most, and what follows the cut begins a
// character unless all three were continuation bytes.
bool holds_line_start(const std::string &slot, const std::string &line)
{
    if (line.size() <= text_line_limit)
        return slot == line;
    const size_t cut = slot.size();
    if (line.compare(0, cut, slot) != 0 || cut > text_line_limit || text_line_limit - cut > 3)
        return false;
    for (size_t i = cut + 1; i <= text_line_limit; ++i)
        if (!is_continuation(line[i]))
            return false;
    return !is_continuation(line[cut]) || text_line_limit - cut == 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_private_dir();
    fuzz::write_file("tekst.txt", data, size);
    for (std::string &slot : text_slots)
        slot = "untouched";
    load_text_slots();

    const std::vector<std::string> lines =
        expected_lines(std::string(reinterpret_cast<const char *>(data), size));
    for (size_t i = 0; i < text_slot_count; ++i) {
        const std::string expected = i < lines.size() ? lines[i] : "";
        if (!holds_line_start(text_slots[i], expected)) {
            std::fprintf(stderr, "slot %zu holds \"%s\", expected \"%s\"\n", i, text_slots[i].c_str(),
                         expected.c_str());
            std::abort();
        }
    }
    return 0;
}
