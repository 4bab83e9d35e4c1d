#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/patterns.h"
#include "resources/progress.h"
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

    static constexpr const char *progress_name = "data.txt";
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

TEST_F(ProgressFile, UnopenableFileStartsAtLevelOne)
{
    ASSERT_EQ(mkdir(progress_name, 0755), 0);
    current_level = 13;
    load_progress();
    EXPECT_EQ(current_level, 1);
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
    // A directory where the temporary file would go makes the save fail,
    // even for root, whom permissions do not stop.
    ASSERT_EQ(mkdir("data.txt.tmp", 0755), 0);
    current_level = 7;
    save_progress();
    EXPECT_EQ(current_level, 7);
    EXPECT_EQ(read_file(), scaled(6) + "\r\n");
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
