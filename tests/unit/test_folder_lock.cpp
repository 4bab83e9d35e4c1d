// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/folder_lock.h"
#include "support/child_run.h"

namespace {

constexpr unsigned child_limit_s = 5;

// Each game here is a child process in its own working directory; the lock
// lives as long as the process.
class FolderLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (std::string *d : {&first, &second}) {
            char pattern[] = "/tmp/kesmora-lock-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            *d = pattern;
        }
    }
    void TearDown() override
    {
        stop_holder();
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
    }

    // A game that takes `folder` and keeps running; false when it could not.
    bool start_holder(const std::string &folder)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        holder = fork();
        if (holder == 0) {
            close(ready[0]);
            const char taken = chdir(folder.c_str()) == 0 && lock_game_folder();
            if (write(ready[1], &taken, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char taken = 0;
        const bool told = read(ready[0], &taken, 1) == 1;
        close(ready[0]);
        return holder > 0 && told && taken;
    }
    void stop_holder()
    {
        if (holder <= 0)
            return;
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        holder = -1;
    }

    // 1 when a new game could take `folder`, 0 when refused.
    static int try_game_in(const std::string &folder)
    {
        return run_in_child([&] { return chdir(folder.c_str()) == 0 && lock_game_folder() ? 1 : 0; },
                            child_limit_s);
    }

    std::string first, second;
    pid_t holder = -1;
};

TEST_F(FolderLock, OneGamePerFolderUntilItEnds)
{
    ASSERT_TRUE(start_holder(first));
    EXPECT_EQ(try_game_in(first), 0) << "a second game in the same folder";
    EXPECT_EQ(try_game_in(second), 1) << "a game in another folder";
    stop_holder();
    EXPECT_EQ(try_game_in(first), 1) << "a game after the first one ended";
    EXPECT_TRUE(std::filesystem::is_empty(first)) << "the lock left a file behind";
}

}  // namespace
