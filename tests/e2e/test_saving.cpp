// SPDX-License-Identifier: MIT
// Saving when the disk says no: the game's folder mounted read-only, or on
// a full disk, while a level is solved. The game goes on to the next level
// and the old progress stays as it was. Saves killed at random moments
// never leave an empty or partial progress file. And a second game in the
// same folder is turned away, so two games never save over each other.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "board/patterns.h"
#include "game_screen.h"
#include "player.h"
#include "resources/progress.h"
#include "time_limits.h"

namespace fs = std::filesystem;

namespace
{
constexpr int test_depth = 16;
constexpr int saved_level = 3;
// Room for the links to the data and the progress file; the disk-full case
// fills the rest.
constexpr char tmpfs_options[] = "size=1m";
constexpr size_t filler_chunk = 4096;

// A tmpfs of its own on the game's folder, so that it can be made
// read-only or full without touching anything else. Root only.
struct small_disk
{
    std::string at;
    bool mounted = false;

    small_disk() = default;
    small_disk(const small_disk &) = delete;
    small_disk &operator=(const small_disk &) = delete;
    ~small_disk()
    {
        if (mounted)
            umount2(at.c_str(), MNT_DETACH);
    }
};

// Empty on success, else why not.
std::string mount_small_disk(small_disk &disk, const std::string &at)
{
    if (geteuid() != 0)
        return "mounting a tmpfs needs root";
    std::error_code ignored;
    umount2(at.c_str(), MNT_DETACH);  // left over by an interrupted run
    fs::remove_all(fs::path(at).parent_path(), ignored);
    fs::create_directories(at);
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, tmpfs_options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    disk.at = at;
    disk.mounted = true;
    return "";
}

bool is_mount_point(const std::string &path)
{
    struct stat here, above;
    return stat(path.c_str(), &here) == 0 && stat((path + "/..").c_str(), &above) == 0 &&
           here.st_dev != above.st_dev;
}

testing::AssertionResult make_read_only(const small_disk &disk)
{
    if (mount(nullptr, disk.at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "remount read-only: " << std::strerror(errno);
}

testing::AssertionResult fill_up(const small_disk &disk)
{
    const std::string path = disk.at + "/filler";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return testing::AssertionFailure() << path << ": " << std::strerror(errno);
    const std::string chunk(filler_chunk, 'x');
    ssize_t n;
    while ((n = write(fd, chunk.data(), chunk.size())) > 0)
        ;
    const int error = errno;
    close(fd);
    if (n < 0 && error == ENOSPC)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "filling " << path << " ended with " << std::strerror(error);
}

// Files the saves made beside "data.txt", by name.
std::string temporary_files(const std::string &folder)
{
    std::string names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("data.txt."))
            names += entry.path().filename().string() + " ";
    return names;
}

enum class disk_trouble { read_only, full };

struct trouble_case
{
    const char *name;
    disk_trouble trouble;
};

class unwritable_progress : public testing::TestWithParam<trouble_case>
{
};

// Every level is dealt as its goal (rand() preloaded to return 0), so each
// one is solved as soon as it is dealt.
TEST_P(unwritable_progress, the_game_goes_on_and_keeps_the_old_progress)
{
    session s;
    s.folder = test_folder();
    small_disk disk;
    if (const std::string why = mount_small_disk(disk, s.folder + "/game"); !why.empty())
        GTEST_SKIP() << why;

    game_setup setup;
    setup.progress = progress_text(saved_level);
    setup.environment = {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND="};
    std::string why;
    s.display = start_x_display(test_depth, why);
    ASSERT_TRUE(s.display) << why;
    s.game = start_game(*s.display, setup, s.folder, why);
    ASSERT_TRUE(s.game) << why;
    ASSERT_TRUE(is_mount_point(s.game->directory)) << "the game does not run on the small disk";
    ASSERT_TRUE(GetParam().trouble == disk_trouble::read_only ? make_read_only(disk) : fill_up(disk));

    const std::string progress = s.game->directory + "/data.txt";
    ASSERT_TRUE(find_game_window(s, window_limit));
    image seen;
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the curtain over the title's DALEJ", screen_limit, continue_frame_gone));
    ASSERT_TRUE(press_continue(s, seen));
    ASSERT_TRUE(wait_until(s, "the level solved as dealt", screen_limit, pulsing, &seen));
    ASSERT_TRUE(shows_level_banner(seen, saved_level)) << save_shot(s, seen, "solved");

    ASSERT_TRUE(click_at(s, idle_point));
    const int next = saved_level + 1;
    ASSERT_TRUE(wait_until(s, "the next level's banner over a fresh board", screen_limit,
                           [&](const image &p) { return shows_level_banner(p, next) && !pulsing(p); }));
    EXPECT_EQ(read_text(progress), progress_text(saved_level));
    EXPECT_EQ(temporary_files(s.game->directory), "") << "a failed save left its temporary file";

    ASSERT_TRUE(wait_until(s, "the next level solved as dealt", screen_limit, pulsing));
    ASSERT_TRUE(press_key(*s.display, "Escape"));
    ASSERT_TRUE(click_at(s, idle_point));
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    release_key(*s.display, "Escape");
    EXPECT_EQ(read_text(progress), progress_text(saved_level));
}

INSTANTIATE_TEST_SUITE_P(disk, unwritable_progress,
                         testing::Values(trouble_case{"read_only", disk_trouble::read_only},
                                         trouble_case{"full", disk_trouble::full}),
                         [](const testing::TestParamInfo<trouble_case> &p) { return p.param.name; });

// --- one game per folder -----------------------------------------------------

TEST(second_game, in_the_same_folder_says_so_and_leaves_while_the_first_plays_on)
{
    session s;
    game_setup setup;
    setup.progress = progress_text(saved_level);
    ASSERT_TRUE(start_session(s, test_depth, setup, test_folder() + "/first"));
    ASSERT_TRUE(find_game_window(s, window_limit));
    std::string why;

    const std::unique_ptr<game_run> second = start_game_beside(*s.display, *s.game, test_folder() + "/second", why);
    ASSERT_TRUE(second) << why;
    const game_exit e = wait_for_exit(*second, failure_limit);
    const std::string err = read_text(second->stderr_path);
    EXPECT_TRUE(e.finished && !e.signalled && e.code == 1) << "the second game: " << describe(e) << "; stderr:\n" << err;
    EXPECT_NE(err.find("already running"), std::string::npos) << err;

    image seen;
    ASSERT_TRUE(press_continue(s, seen)) << "the first game no longer answers";
    EXPECT_FALSE(wait_for_exit(*s.game, 0ms).finished);
    EXPECT_EQ(read_text(s.game->directory + "/data.txt"), progress_text(saved_level));
}

// --- saves killed at random moments ---------------------------------------------

constexpr int kill_rounds = 1000;
constexpr int calibration_saves = 20;
constexpr char memory_disk[] = "/dev/shm";

// One save in a child of its own; the child ends when the save is done.
pid_t save_in_child(int level)
{
    const pid_t child = fork();
    if (child == 0) {
        current_level = level;
        save_progress();
        _exit(0);
    }
    return child;
}

// How long a child takes to make one save, from fork to its end.
std::chrono::microseconds one_save_time()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calibration_saves; ++i)
        waitpid(save_in_child(saved_level), nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) /
           calibration_saves;
}

// A kill leaves the same file on any file system; in memory the thousand
// syncs cost nothing.
std::string kill_folder()
{
    std::string folder = fs::is_directory(memory_disk) ? memory_disk : test_folder();
    folder += "/kesmora-killed-saves-" + std::to_string(getpid());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

// Each round kills one save somewhere between its start and its usual end,
// so the kills land on every step of it: the file must hold either the old
// level or the new one, whole.
TEST(killed_saves, leave_the_old_progress_or_the_new_never_a_partial_file)
{
    const std::string folder = kill_folder();
    const std::string cwd = fs::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);

    const auto save_time = one_save_time();
    std::mt19937 random(20261217);
    std::uniform_int_distribution<long> delay_us(0, save_time.count());
    int kept_old = 0, took_new = 0;
    for (int round = 0; round < kill_rounds; ++round) {
        const int old_level = 1 + round % (level_count - 1), new_level = old_level + 1;
        current_level = old_level;
        save_progress();
        const pid_t child = save_in_child(new_level);
        ASSERT_GE(child, 0);
        usleep(static_cast<useconds_t>(delay_us(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const std::string content = read_text("data.txt");
        const bool old_file = content == std::to_string(old_level * progress_scale) + "\r\n";
        const bool new_file = content == std::to_string(new_level * progress_scale) + "\r\n";
        ASSERT_TRUE(old_file || new_file) << "round " << round << ": \"" << content << '"';
        kept_old += old_file;
        took_new += new_file;
    }
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::cout << "killed saves: " << kept_old << " kept the old level, " << took_new << " took the new one; "
              << "one save takes " << save_time.count() << " us" << std::endl;
    // Kills that always came too early or too late would prove nothing.
    EXPECT_GT(kept_old, 0) << "one save takes " << save_time.count() << " us";
    EXPECT_GT(took_new, 0) << "one save takes " << save_time.count() << " us";
}
}  // namespace
