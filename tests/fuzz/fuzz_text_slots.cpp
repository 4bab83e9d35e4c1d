// SPDX-License-Identifier: MIT
// load_text_slots against a plain line split of the same bytes: only the
// file's first bytes count, Ctrl-Z ends the text, LF ends a line, one CR
// before it belongs to the line end, and a slot holds a line's start only.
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
        lines.push_back(line.substr(0, text_line_limit));
    }
    return lines;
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
        const std::string &expected = i < lines.size() ? lines[i] : "untouched";
        if (text_slots[i] != expected) {
            std::fprintf(stderr, "slot %zu holds \"%s\", expected \"%s\"\n", i, text_slots[i].c_str(),
                         expected.c_str());
            std::abort();
        }
    }
    return 0;
}
