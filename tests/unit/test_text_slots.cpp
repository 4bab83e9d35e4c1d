// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "resources/text_slots.h"
#include "support/child_run.h"
#include "support/data_folder.h"

namespace {

// A row gives the bytes written to tekst.txt before a load and the slots expected after it. The
// flag present separates a missing file from one of zero bytes. Slots past the end of the list are
// checked too and must be empty.
struct slots_case
{
    const char *name;
    std::string file;  // empty name below: no file at all
    bool present;
    std::vector<std::string> slots;  // slots 0.. in order; the rest stay empty
};

// Both ends are inclusive and the last line also gets its end, so a case that needs an unfinished
// last line appends one itself, as the sixty-line case does with "tail".
std::string numbered_lines(int from, int to, const char *end)
{
    std::string s;
    for (int k = from; k <= to; ++k)
        s += "line " + std::to_string(k) + end;
    return s;
}

std::vector<std::string> numbered_slots(int from, int to)
{
    std::vector<std::string> v;
    for (int k = from; k <= to; ++k)
        v.push_back("line " + std::to_string(k));
    return v;
}

// Kept as a separate string because a hex escape takes in all the hex digits after it: written
// inline before "c", it would become \x1ac.
const std::string ctrl_z(1, '\x1a');
// One byte over the limit, so a load that fails to cut the line gives a slot one byte too long.
const std::string too_long(text_line_limit + 1, 'x');
// After the two bytes "a\n" the file limit falls inside this run, so the "\nb\n" behind it lies
// past the limit and "b" must not turn up in slot 2.
const std::string past_the_end(text_file_limit, 'y');

// The strings used here must stay defined above the table: globals in one file are initialised in
// order of definition.
const std::vector<slots_case> cases{
    {"no file", "", false, {}},
    {"empty file", "", true, {}},
    {"three lines with a final line end", "a\nb\nc\n", true, {"a", "b", "c"}},
    {"three lines without one", "a\nb\nc", true, {"a", "b", "c"}},
    {"a single line end", "\n", true, {""}},
    {"a blank line keeps the numbering", "1\n2\n3\n4\n\n6\n", true, {"1", "2", "3", "4", "", "6"}},
    {"spaces stay", "  lead\ntrail  \n \n", true, {"  lead", "trail  ", " "}},
    {"CR LF is a line end", "a\r\nb\r\n\r\nd", true, {"a", "b", "", "d"}},
    {"a lone CR stays", "a\rb\nc\r\rd\r\n\r", true, {"a\rb", "c\r\rd", "\r"}},
    {"CR CR LF keeps one CR", "x\r\r\ny", true, {"x\r", "y"}},
    {"Ctrl-Z ends the file", "a\nb" + ctrl_z + "c\nd\n", true, {"a", "b"}},
    {"Ctrl-Z at a line start", "a\n" + ctrl_z + "\nb\n", true, {"a"}},
    {"forty lines", numbered_lines(1, 40, "\n"), true, numbered_slots(1, 40)},
    {"forty-one lines", numbered_lines(1, 41, "\r\n"), true, numbered_slots(1, 40)},
    {"sixty lines, no final end", numbered_lines(1, 60, "\n") + "tail", true, numbered_slots(1, 40)},
    {"percent signs as they stand", "100%\n%d%s%n\n", true, {"100%", "%d%s%n"}},
    {"a line too long for the screen is cut", too_long + "\r\n" + too_long, true,
     {too_long.substr(0, text_line_limit), too_long.substr(0, text_line_limit)}},
    {"only the start of a huge file is read", "a\n" + past_the_end + "\nb\n", true,
     {"a", past_the_end.substr(0, text_line_limit)}},
    {"bytes above 127", "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\n\xff\xfe", true, {"za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", "\xff\xfe"}},
};

// The file is looked up in the working directory: each case gets its own.
class TextSlots : public in_fresh_folder
{
protected:
    // The slots are global, so lines left by the last load would still be there for later tests.
    void TearDown() override
    {
        for (std::string &slot : text_slots)
            slot.clear();
    }
};

TEST_F(TextSlots, FileLinesFillTheSlotsInOrder)
{
    for (const slots_case &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one folder. Without this, the row with no file would read the file of a
        // row before it.
        std::remove("tekst.txt");
        if (c.present) {
            // Binary mode and an explicit length keep CR, LF and Ctrl-Z exactly as the row spells
            // them.
            std::FILE *f = std::fopen("tekst.txt", "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(c.file.data(), 1, c.file.size(), f);
            std::fclose(f);
        }
        // With every slot emptied first, text found afterwards can come only from this load.
        for (std::string &slot : text_slots)
            slot.clear();

        load_text_slots();

        for (int i = 0; i < text_slot_count; ++i) {
            const std::string want = i < int(c.slots.size()) ? c.slots[i] : "";
            EXPECT_EQ(text_slots[i], want) << "slot " << i;
        }
    }
}

TEST_F(TextSlots, CrLfAndLfFilesGiveTheSameSlots)
{
    const std::string lf = "  Zasady gry:\n\nprzesun rzad\n100% %d\n";
    std::string crlf;
    for (char ch : lf)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::vector<std::string> seen[2];
    int n = 0;
    for (const std::string &file : {lf, crlf}) {
        std::FILE *f = std::fopen("tekst.txt", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        for (std::string &slot : text_slots)
            slot.clear();
        load_text_slots();
        // Copied out because the next round clears the slots.
        seen[n++].assign(text_slots, text_slots + text_slot_count);
    }
    EXPECT_EQ(seen[0], seen[1]);
    // Two loads that filled nothing would also be equal, so one known line is checked: the blank
    // line takes slot 1, which puts the fourth line in slot 3.
    EXPECT_EQ(seen[0][3], "100% %d");
}

// Only a regular file, or a link to one, is read; whatever else stands at
// the name counts as no file and must not hold up the start. Each load runs
// in a child that reports how many slots it filled.
TEST_F(TextSlots, ReadsOnlyARegularFile)
{
    struct row { const char *name; std::function<void()> make; int filled; };
    const row rows[] = {
        {"a FIFO", [] { ASSERT_EQ(mkfifo("tekst.txt", 0644), 0); }, 0},
        {"a folder", [] { ASSERT_EQ(mkdir("tekst.txt", 0755), 0); }, 0},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "tekst.txt"), 0); }, 0},
        {"a link to a text",
         [] {
             std::FILE *f = std::fopen("text", "wb");
             ASSERT_NE(f, nullptr);
             std::fputs("one\ntwo\nthree\n", f);
             std::fclose(f);
             ASSERT_EQ(symlink("text", "tekst.txt"), 0);
         },
         3},
    };
    // Opening a FIFO that has no writer can block, and /dev/zero has no end, so a load that
    // accepted either might not return. The limit is in seconds.
    constexpr unsigned limit_s = 5;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // remove_all deletes a link itself and not its target, and it also copes with the folder
        // row.
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        r.make();
        const int filled = run_in_child([] {
            load_text_slots();
            // Blank lines would not be counted, so the text behind the link has three lines that
            // all hold something.
            int n = 0;
            for (const std::string &slot : text_slots)
                n += !slot.empty();
            return n;
        }, limit_s);
        EXPECT_EQ(filled, r.filled);
    }
}

}  // namespace
