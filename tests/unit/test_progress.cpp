// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "board/patterns.h"
#include "resources/progress.h"
#include "support/child_run.h"
#include "support/data_folder.h"

namespace {

// Each test runs in a fresh directory: the file name is relative.
class ProgressFile : public in_fresh_folder
{
protected:
    void SetUp() override { current_level = 1; }
    void TearDown() override { current_level = 1; }
    static void write_file(const std::string &content)
    {
        std::ofstream(progress_name, std::ios::binary) << content;
    }
    static std::string read_file()
    {
        std::ifstream f(progress_name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static int level_read_from(const std::string &content)
    {
        write_file(content);
        current_level = 13;
        load_progress();
        return current_level;
    }

    // Everything in the folder but the progress file: what a save left behind.
    static std::vector<std::string> other_files()
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator("."))
            if (entry.path().filename() != progress_name)
                names.push_back(entry.path().filename().string());
        return names;
    }
    static void empty_folder()
    {
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
    }

    static constexpr const char *progress_name = "data.txt";
    // Far longer than a read or a save takes; a reader that blocks fails.
    static constexpr unsigned child_limit_s = 5;
};

std::string scaled(long long level)
{
    return std::to_string(level * progress_scale);
}

TEST_F(ProgressFile, MissingFileStartsAtLevelOne)
{
    current_level = 13;
    load_progress();
    EXPECT_EQ(current_level, 1);
    EXPECT_NE(access(progress_name, F_OK), 0);
}

TEST_F(ProgressFile, ReadsTheStoredLevel)
{
    struct row { std::string content; int level; };
    const row rows[] = {
        {scaled(1) + "\n", 1},
        {scaled(2) + "\r\n", 2},
        {scaled(25), 25},
        {scaled(7) + " and some text\nmore lines\n", 7},
        {"  \t\r\n\n   " + scaled(9) + "\r\n", 9},
        {"+" + scaled(4), 4},
        {std::to_string(5 * progress_scale + progress_scale - 1), 5},  // truncated quotient
        {std::to_string(3 * progress_scale + 1) + "x", 3},
    };
    for (const row &r : rows)
        EXPECT_EQ(level_read_from(r.content), r.level) << '"' << r.content << '"';
}

TEST_F(ProgressFile, FallsBackToLevelOne)
{
    const std::string bad[] = {
        "",
        "   \r\n\t\n",
        "abc",
        "-",
        "+ 5",
        "x" + scaled(5),
        "0",
        std::to_string(progress_scale - 1),        // quotient 0
        "-" + scaled(3),                            // negative
        scaled(26) + "\r\n",                        // after the last level
        scaled(1000),
        scaled(12) + "7",                           // the digits run on past 25
        "2147483648",                               // does not fit 32 bits
        "-2147483649",
        "99999999999999999999999999999",
        std::string(1, '\0') + scaled(4),
    };
    for (const std::string &content : bad)
        EXPECT_EQ(level_read_from(content), 1) << '"' << content << '"';
}

// Only a regular file, or a link to one, is read; whatever else stands at the
// name counts as no file and must not hold up the start.
TEST_F(ProgressFile, ReadsOnlyARegularFile)
{
    const std::string saved_game = scaled(8) + "\r\n";
    const std::string blank(progress_read_limit, ' ');
    struct row { const char *name; std::function<void()> make; int level; };
    const row rows[] = {
        {"a FIFO", [] { ASSERT_EQ(mkfifo(progress_name, 0644), 0); }, 1},
        {"a folder", [] { ASSERT_EQ(mkdir(progress_name, 0755), 0); }, 1},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", progress_name), 0); }, 1},
        {"a dangling link", [] { ASSERT_EQ(symlink("nowhere", progress_name), 0); }, 1},
        {"a link to a saved game",
         [&] {
             std::ofstream("saved", std::ios::binary) << saved_game;
             ASSERT_EQ(symlink("saved", progress_name), 0);
         },
         8},
        {"the number just within the bytes read",
         [&] { write_file(blank.substr(scaled(8).size()) + scaled(8)); }, 8},
        {"the number past them", [&] { write_file(blank + scaled(8)); }, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        empty_folder();
        r.make();
        const int level = run_in_child([] {
            current_level = 13;
            load_progress();
            return current_level;
        }, child_limit_s);
        EXPECT_EQ(level, r.level);
    }
}

TEST_F(ProgressFile, SaveWritesTheScaledLevelAndReadsBack)
{
    for (int level = 1; level <= 26; ++level) {
        current_level = level;
        save_progress();
        EXPECT_EQ(current_level, level);
        EXPECT_EQ(read_file(), scaled(level) + "\r\n");
        load_progress();
        EXPECT_EQ(current_level, level <= 25 ? level : 1);
    }
}

TEST_F(ProgressFile, FailedSaveKeepsTheOldFileAndTheLevel)
{
    write_file(scaled(6) + "\r\n");
    // A file size limit of nothing makes every write fail, even for root,
    // whom permissions do not stop.
    const int level_after = run_in_child([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit no_growth{0, 0};
        setrlimit(RLIMIT_FSIZE, &no_growth);
        current_level = 7;
        save_progress();
        return current_level;
    }, child_limit_s);
    EXPECT_EQ(level_after, 7);
    EXPECT_EQ(read_file(), scaled(6) + "\r\n");
    EXPECT_EQ(other_files(), std::vector<std::string>{}) << "a failed save left its temporary file";
}

// A link planted where a save might write is never written through, and the
// save still lands as a file of its own.
TEST_F(ProgressFile, SaveNeverWritesThroughAPlantedLink)
{
    const std::string precious = "somebody else's file\n";
    for (const char *planted : {"data.txt.tmp", "data.txt"}) {
        SCOPED_TRACE(planted);
        empty_folder();
        std::ofstream("precious", std::ios::binary) << precious;
        ASSERT_EQ(symlink("precious", planted), 0);
        current_level = 9;
        save_progress();

        std::ifstream victim("precious", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), precious);
        struct stat st;
        ASSERT_EQ(lstat(progress_name, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(read_file(), scaled(9) + "\r\n");
        EXPECT_EQ(other_files().size(), std::string(planted) == progress_name ? 1u : 2u)
            << "a save left its temporary file";
    }
}

// A save killed at any moment leaves either the old file or the new one.
TEST_F(ProgressFile, KilledSaveNeverLeavesAPartialFile)
{
    write_file(scaled(2) + "\r\n");
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    for (int round = 0; round < 300; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) {
                current_level = 2 + n % 24;
                save_progress();
            }
        }
        usleep(delay_us(random));
        kill(child, SIGKILL);
        int status;
        waitpid(child, &status, 0);

        const std::string content = read_file();
        bool valid = false;
        for (int level = 2; level <= 25 && !valid; ++level)
            valid = content == scaled(level) + "\r\n";
        ASSERT_TRUE(valid) << "round " << round << ": \"" << content << '"';
    }
}

}  // namespace
