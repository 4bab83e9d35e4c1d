// SPDX-License-Identifier: MIT
// The Windows system's side of the game, run under Wine. The lock is tried
// on child processes: this program started again with a child's part to play.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winioctl.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <AL/alc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/input_wait.h"
#include "platform/input_wait_windows.h"
#include "platform/paths.h"
#include "platform/player_folders.h"
#include "platform/regular_file.h"
#include "platform/sound_library.h"
#include "platform/wide_text.h"

namespace {

// Tries the game's Windows layer on real files, pipes, threads and processes, mostly in folders
// made fresh for the test. The process has one working folder, which several tests change and the
// player-folder code moves too, so relative names mean whatever the latest move made them mean.
// The tests of the player's folders also share one play folder under the roaming folder, two of
// them clearing it first. For the lock, main either plays a child's part through lock_child or
// runs the tests, which start such children and read their exit status.
constexpr DWORD child_limit_ms = 20000;
// Full path of this executable, set by main before any test runs. start_child launches it again,
// and the test of the default data folder looks beside it.
std::wstring program;

// A fresh, empty folder of the test's own under the system's temporary
// folder; the prefix and its temporary folder outlive a run.
std::wstring fresh_folder()
{
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The counter's value tells runs apart and the count tells apart folders asked for at the same
    // tick. Only a folder that this call itself created is returned, so nobody finds an earlier
    // run's files in it.
    for (unsigned count = 0;; ++count) {
        const std::wstring folder = std::wstring(temp) + L"kesmora-test-" + std::to_wstring(now.QuadPart) + L"-" +
                                    std::to_wstring(count);
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return folder;
    }
}

std::string utf8(const std::wstring &w)
{
    return utf8_text(w);
}

// The fatal checks need a function returning void, and they leave only this helper: the calling
// test goes on after a failed write. An existing file is emptied first, so no tail of a longer
// text remains.
void write_file(const std::wstring &path, const std::string &text)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, text.size());
}

// Leaves out the two dot entries, so the result can be compared directly with the names expected.
// A folder that cannot be listed gives the same empty result as an empty one.
std::vector<std::wstring> names_in(const std::wstring &folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

// Reads at most 1 MiB, well above the 300000 bytes of the largest text written here. A failed read
// is reported without ending the test, and the text then compared is what the reader left.
std::string read_whole(const std::wstring &path)
{
    std::string content;
    EXPECT_TRUE(read_regular_file(utf8(path).c_str(), 1 << 20, content)) << utf8(path);
    return content;
}

// --- reading and replacing files --------------------------------------------

TEST(RegularFile, ReadsUpToTheLimitAndOnlyRegularFiles)
{
    const std::wstring folder = fresh_folder();
    write_file(folder + L"\\six.txt", "abcdef");
    CreateDirectoryW((folder + L"\\a folder").c_str(), nullptr);
    // A limit below the file's size is no failure: the six bytes read with a limit of 3 give
    // "abc", and with 0 an empty text, both counted as read. The folder and NUL can be named but
    // are no regular files, and the last name is not UTF-8.
    struct case_
    {
        std::string path;
        std::size_t limit;
        bool read;
        std::string content;
    } cases[] = {
        {utf8(folder + L"\\six.txt"), 100, true, "abcdef"},
        {utf8(folder + L"\\six.txt"), 3, true, "abc"},
        {utf8(folder + L"\\six.txt"), 0, true, ""},
        {utf8(folder + L"\\missing.txt"), 100, false, ""},
        {utf8(folder + L"\\a folder"), 100, false, ""},
        {"NUL", 100, false, ""},
        {"", 100, false, ""},
        {"\xff\xfe.txt", 100, false, ""},
    };
    for (const case_ &c : cases) {
        // Filled beforehand so that the refused rows also show that the reader empties the text
        // when it fails.
        std::string content = "left over";
        EXPECT_EQ(read_regular_file(c.path.c_str(), c.limit, content), c.read) << c.path;
        EXPECT_EQ(content, c.content) << c.path;
    }
}

// The Windows counterpart of a FIFO at the name: a pipe is not read, and
// does not hold the game up.
TEST(RegularFile, APipeCountsAsMissing)
{
    const wchar_t pipe_name[] = L"\\\\.\\pipe\\kesmora-test-pipe";
    const HANDLE pipe = CreateNamedPipeW(pipe_name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 2, 512, 512, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::string content;
    // Nothing is ever written to the pipe, so a reader that opened it and asked for bytes would be
    // kept waiting. The time taken is checked as well as the refusal.
    const ULONGLONG started = GetTickCount64();
    EXPECT_FALSE(read_regular_file(utf8(pipe_name).c_str(), 100, content));
    EXPECT_LT(GetTickCount64() - started, 5000u);
    CloseHandle(pipe);
}

TEST(RegularFile, ReplacesWholeAndLeavesNothingBeside)
{
    const std::wstring folder = fresh_folder();
    const std::wstring path = folder + L"\\progress.txt";
    ASSERT_TRUE(replace_file_whole(utf8(path), "first"));
    EXPECT_EQ(read_whole(path), "first");
    // The longer text matters: if "second" were written over it in place without shortening the
    // file, the old tail would still be there.
    write_file(path, "an older and longer text than what replaces it");
    ASSERT_TRUE(replace_file_whole(utf8(path), "second"));
    EXPECT_EQ(read_whole(path), "second");
    const std::string big(300000, 'x');
    ASSERT_TRUE(replace_file_whole(utf8(path), big));
    EXPECT_EQ(read_whole(path), big);
    EXPECT_EQ(names_in(folder), std::vector<std::wstring>{L"progress.txt"});
}

TEST(RegularFile, NamesBeyondTheCodePage)
{
    const std::wstring folder = fresh_folder() + L"\\Zażółć gęślą jaźń ЖЖ";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\postęp.txt";
    ASSERT_TRUE(replace_file_whole(utf8(path), "zażółć"));
    // A missing file fails this check too, because INVALID_FILE_ATTRIBUTES has every bit set, the
    // folder bit among them. Asking by the wide name shows that the UTF-8 name was not turned into
    // other letters on the way.
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(read_whole(path), "zażółć");
    EXPECT_EQ(names_in(folder), std::vector<std::wstring>{L"postęp.txt"});
}

// While another program holds the file without letting it be deleted, the
// replace fails and the old file stays as it was, nothing left beside it.
TEST(RegularFile, AFileHeldOpenStaysAsItWas)
{
    const std::wstring folder = fresh_folder();
    const std::wstring path = folder + L"\\progress.txt";
    write_file(path, "old");
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(replace_file_whole(utf8(path), "new"));
    CloseHandle(held);
    EXPECT_EQ(read_whole(path), "old");
    EXPECT_EQ(names_in(folder), std::vector<std::wstring>{L"progress.txt"});
    // The same call succeeds once the handle is closed, which shows that the open handle was the
    // reason for the refusal.
    EXPECT_TRUE(replace_file_whole(utf8(path), "new"));
    EXPECT_EQ(read_whole(path), "new");
}

TEST(RegularFile, AFolderAtTheNameStays)
{
    const std::wstring folder = fresh_folder();
    const std::wstring path = folder + L"\\progress.txt";
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    // The folder is empty, so nothing in it would stop its removal; the replace must still leave
    // it alone.
    EXPECT_FALSE(replace_file_whole(utf8(path), "new"));
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(names_in(folder), std::vector<std::wstring>{L"progress.txt"});
}

TEST(WideText, RoundTripsAndRefusesWhatIsNotUtf8)
{
    const std::string polish = "Łódź, żółw, ĘĄ — 東京";
    // Stops the test here on a refusal, since the next two lines read the value without asking
    // whether there is one.
    ASSERT_TRUE(wide_text(polish));
    EXPECT_EQ(*wide_text(polish), L"Łódź, żółw, ĘĄ — 東京");
    EXPECT_EQ(utf8_text(*wide_text(polish)), polish);
    EXPECT_FALSE(wide_text("\xc3("));
    // The length is passed so that the zero byte gets into the string; built from the literal
    // alone it would end after "a". A Windows name ends at its first zero, so such a text would
    // otherwise name another file.
    EXPECT_FALSE(wide_text(std::string("a\0b", 3)));
    // Empty text is a valid value, an empty wide string, and not the empty optional that stands
    // for a refusal.
    EXPECT_EQ(wide_text(""), std::wstring());
}

TEST(Paths, RelativeNamesAreTakenInTheWorkingFolder)
{
    const std::wstring folder = fresh_folder();
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    // The folder is read back from the system and not taken from the name above, as the temporary
    // folder's path may be spelled differently there. The absolute rows must come back unchanged,
    // forward slashes included.
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    struct case_
    {
        std::string name, absolute;
    } cases[] = {
        {"C:\\games\\data.txt", "C:\\games\\data.txt"},
        {"D:/games/data.txt", "D:/games/data.txt"},
        {"\\\\server\\share\\data.txt", "\\\\server\\share\\data.txt"},
        {"data.txt", utf8(here) + "\\data.txt"},
        {"sub\\settings.txt", utf8(here) + "\\sub\\settings.txt"},
        {"zażółć.txt", utf8(here) + "\\zażółć.txt"},
    };
    for (const case_ &c : cases)
        EXPECT_EQ(absolute_path(c.name), c.absolute) << c.name;
}

// --- the clock's time ----------------------------------------------------------

TEST(MonotonicTime, SleepsUntilTheMomentAndNeverShort)
{
    const nanoseconds ms = 1'000'000;
    nanoseconds last = monotonic_time.now();
    // A wait of -5 ms asks for a moment already past, which has to return at once. The last waking
    // time is carried from row to row to show that the clock does not run backwards.
    for (const nanoseconds wait : {0 * ms, 1 * ms, 3 * ms, 17 * ms, -5 * ms}) {
        const nanoseconds until = monotonic_time.now() + wait;
        monotonic_time.sleep_until(until);
        const nanoseconds woke = monotonic_time.now();
        EXPECT_GE(woke, until) << wait;
        // Generous: only a wait that never ends, or sleeps seconds, is wrong.
        EXPECT_LT(woke - until, 1000 * ms) << wait;
        EXPECT_GE(woke, last);
        last = woke;
    }
}

// --- the sleep on input -----------------------------------------------------------

// A pause's deadline lies whole milliseconds after a moment that falls
// between two of them: the wait is given those milliseconds, not one more,
// and never less than is left.
TEST(InputWait, TimeoutIsWhatIsLeftRoundedUpOnce)
{
    using std::chrono::milliseconds;
    using std::chrono::nanoseconds;
    using std::chrono::hours;
    // Any part of a millisecond counts as a whole one: 1 ms and 1 ns gives 2, 999400 ns gives 1,
    // and what is past gives 0. Sixty days are 5184000000 ms, more than a DWORD holds, so the
    // result stops one below INFINITE, which would mean a wait without a deadline.
    const struct
    {
        std::chrono::steady_clock::duration left;
        unsigned long ms;
    } cases[] = {
        {-milliseconds(5), 0},
        {nanoseconds(0), 0},
        {nanoseconds(1), 1},
        {nanoseconds(999'400), 1},  // a 1 ms pause, begun 0.6 us ago
        {milliseconds(1), 1},
        {milliseconds(1) + nanoseconds(1), 2},
        {milliseconds(5) - nanoseconds(600), 5},
        {milliseconds(17) - nanoseconds(1), 17},
        {hours(24 * 60), INFINITE - 1},  // longer than the system counts, yet not forever
    };
    for (const auto &c : cases)
        EXPECT_EQ(wait_timeout_ms(c.left), c.ms) << nanoseconds(c.left).count() << " ns";
}

TEST(InputWait, SleepEndsOnlyOnceTheDeadlineHasPassed)
{
    // The lock is held around each call of sleep_on_input, which gives it up only for the time
    // asleep.
    const input_lock hold;
    for (const auto wait : {0, 1, 3, 17, -5}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
        // True means that the deadline is still ahead, so a sleep that ends early for another
        // reason just goes round again. With the waits of 0 and -5 ms the first call may already
        // end the loop.
        while (sleep_on_input(until)) {
        }
        EXPECT_GE(std::chrono::steady_clock::now(), until) << wait << " ms";
    }
}

// The sleeper lets the lock go, so another thread can take it to note input
// and wake it.
TEST(InputWait, WakingLetsTheSleeperSeeWhatWasNoted)
{
    bool noted = false;  // under the lock
    bool seen = false;
    bool in_time = false;
    // Declared outside the block so that the join comes after the lock is released. Joining with
    // the lock held could hang, the noter waiting for the lock and this thread for the noter.
    std::thread noter;
    {
        // Taken before the thread starts, so the noter cannot set its flag until this thread
        // sleeps and lets the lock go. That makes the wake-up itself what is tested.
        const input_lock hold;
        noter = std::thread([&] {
            const input_lock noting;
            noted = true;
            wake_input_sleepers();
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The flag is looked at before each sleep and again after each waking, so neither an early
        // note nor a stray wake-up is misread.
        while (!noted && sleep_on_input(until)) {
        }
        // Both results are taken while the lock is still held, and checked once the noter has
        // finished.
        seen = noted;
        in_time = std::chrono::steady_clock::now() < until;
    }
    noter.join();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(in_time) << "woken by the deadline, not by the noter";
}

// --- the player's folders --------------------------------------------------------

std::wstring roaming_folder()
{
    wchar_t *found = nullptr;
    EXPECT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &found)));
    const std::wstring folder = found ? found : L"";
    // The system allocates the path and the caller has to free it, after the copy above is made.
    // Freeing null does nothing, so the failed case needs no branch.
    CoTaskMemFree(found);
    return folder;
}

std::wstring play_folder()
{
    return roaming_folder() + L"\\Kesmora";
}

// What an earlier run left in the play folder: removing a join leaves what
// it points at.
void clear_play_folder()
{
    const std::wstring play = play_folder();
    DeleteFileW((play + L"\\tekst.txt").c_str());
    DeleteFileW((play + L"\\muz\\own.ogg").c_str());
    // The files above go first because a real folder can be removed only when empty. Names that
    // are not there merely fail, and those results are ignored.
    for (const wchar_t *name : {L"\\grafika", L"\\en", L"\\muz"})
        RemoveDirectoryW((play + name).c_str());
}

// Gives an empty text for success, so that a check against "" prints the complaint when it fails.
// A failure without a complaint gets words of its own, or it would pass for success.
std::string settle_in(const std::wstring &data, const std::vector<std::string> &names, player_folders &settled)
{
    std::string complaint;
    if (!settle_in_player_folders(utf8(data), names, settled, complaint))
        return complaint.empty() ? "failed without a word" : complaint;
    return "";
}

std::string working_folder()
{
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    return utf8(here);
}

// The path is taken in the working folder, so after settle_in it looks into the play folder. The
// marker keeps a missing file apart from an empty one, and texts are cut at 100 bytes.
std::string read_or_none(const char *path)
{
    std::string content;
    return read_regular_file(path, 100, content) ? content : "(none)";
}

TEST(PlayerFolders, PlaysInTheRoamingFolderWithTheDataFilesLinked)
{
    clear_play_folder();
    const std::wstring data = fresh_folder(), play = play_folder();
    write_file(data + L"\\tekst.txt", "polski");
    CreateDirectoryW((data + L"\\muz").c_str(), nullptr);
    write_file(data + L"\\muz\\track.ogg", "installed");
    // The player's own folder where the data's music would go stays theirs.
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, (play + L"\\muz").c_str(), nullptr), ERROR_SUCCESS);
    write_file(play + L"\\muz\\own.ogg", "the player's");
    // The second run finds the play folder as the first one left it and has to come to the same
    // result.
    for (int run = 0; run < 2; ++run) {
        // Going back to the data folder each time shows that the move to the play folder is made
        // by the call itself, also on the second run.
        SetCurrentDirectoryW(data.c_str());
        // Both members start with a text that no success leaves there, so an untouched member
        // would be noticed.
        player_folders settled{"before", "before"};
        ASSERT_EQ(settle_in(data, {"muz", "tekst.txt"}, settled), "") << "run " << run;
        EXPECT_EQ(settled.play, utf8(play));
        EXPECT_EQ(settled.settings_folder, "");
        EXPECT_EQ(working_folder(), utf8(play));
        EXPECT_EQ(read_or_none("tekst.txt"), "polski");
        EXPECT_EQ(read_or_none("muz\\own.ogg"), "the player's");
        // The player has a folder of that name already, so the data's folder is neither put in its
        // place nor merged into it.
        EXPECT_EQ(read_or_none("muz\\track.ogg"), "(none)");
    }
    EXPECT_EQ(read_whole(data + L"\\tekst.txt"), "polski");
}

// Whether the file system makes junctions: Wine 8 does not.
bool junctions_made()
{
    const std::wstring folder = fresh_folder();
    const std::wstring link = folder + L"\\probe";
    CreateDirectoryW(link.c_str(), nullptr);
    // Opening a folder takes the backup flag, and the reparse flag opens the entry itself and not
    // what it might point at.
    const HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    unsigned char buffer[64] = {};
    DWORD ignored = 0;
    // The eight zero bytes only probe, and the answer lies in the error: ERROR_NOT_SUPPORTED alone
    // means no junctions, while success or another refusal counts as support. The error is read at
    // once, before CloseHandle can change it.
    const bool refused = !DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer, 8, nullptr, 0, &ignored, nullptr) &&
                         GetLastError() == ERROR_NOT_SUPPORTED;
    CloseHandle(h);
    RemoveDirectoryW(link.c_str());
    return !refused;
}

TEST(PlayerFolders, JoinsTheDataFoldersInAndFollowsThem)
{
    if (!junctions_made())
        GTEST_SKIP() << "this file system makes no junctions";
    clear_play_folder();
    const std::wstring data = fresh_folder();
    CreateDirectoryW((data + L"\\grafika").c_str(), nullptr);
    write_file(data + L"\\grafika\\tytul.bmp", "picture");
    CreateDirectoryW((data + L"\\en").c_str(), nullptr);
    write_file(data + L"\\en\\tekst.txt", "english");
    player_folders settled;
    // The second run meets the joins made by the first and has to leave them working.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(settle_in(data, {"grafika", "en"}, settled), "") << "run " << run;
        EXPECT_EQ(read_or_none("grafika\\tytul.bmp"), "picture");
        EXPECT_EQ(read_or_none("en\\tekst.txt"), "english");
    }
    // Data installed elsewhere later: the join follows it.
    const std::wstring moved = fresh_folder();
    CreateDirectoryW((moved + L"\\grafika").c_str(), nullptr);
    write_file(moved + L"\\grafika\\tytul.bmp", "new picture");
    ASSERT_EQ(settle_in(moved, {"grafika"}, settled), "");
    EXPECT_EQ(read_or_none("grafika\\tytul.bmp"), "new picture");
    // The old data must outlast the change: replacing the join may not empty the folder it used to
    // lead to.
    EXPECT_EQ(read_whole(data + L"\\grafika\\tytul.bmp"), "picture");
}

TEST(PlayerFolders, TheDataBesideTheProgramByDefault)
{
    // Cuts off the program's own name at the last slash of either kind, leaving its folder without
    // a closing slash.
    std::wstring here = program.substr(0, program.find_last_of(L"\\/"));
    write_file(here + L"\\kesmora-test-data.txt", "beside");
    player_folders settled;
    std::string complaint;
    // An empty data folder is what asks for the folder of the program.
    ASSERT_TRUE(settle_in_player_folders("", {"kesmora-test-data.txt"}, settled, complaint)) << complaint;
    std::string content;
    EXPECT_TRUE(read_regular_file("kesmora-test-data.txt", 100, content));
    EXPECT_EQ(content, "beside");
    // The process now works in the play folder, so the relative name is the entry made there, and
    // the next line removes the original beside the program. Both have to go, since deleting one
    // leaves the other.
    DeleteFileW(L"kesmora-test-data.txt");
    DeleteFileW((here + L"\\kesmora-test-data.txt").c_str());
}

TEST(PlayerFolders, MissingDataIsSaid)
{
    player_folders settled{"before", "before"};
    std::string complaint;
    EXPECT_FALSE(settle_in_player_folders(utf8(fresh_folder() + L"\\none"), {"grafika"}, settled, complaint));
    EXPECT_NE(complaint.find("cannot find the data in"), std::string::npos) << complaint;
    // A failure leaves the play folder in the result as the caller had set it.
    EXPECT_EQ(settled.play, "before");
}

// --- children: the lock ---------------------------------------------------------

struct child
{
    PROCESS_INFORMATION process{};
    // Says whether the handles in process are valid and still to be closed; end_child clears it,
    // so ending a child twice does nothing.
    bool started = false;
};

child start_child(const std::wstring &arguments)
{
    child c;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The program's path is quoted for the spaces it may hold and comes first, as the child counts
    // it among its four arguments. CreateProcessW may write into the command line, hence a string
    // of its own and not a constant.
    std::wstring line = L"\"" + program + L"\" " + arguments;
    c.started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &c.process);
    return c;
}

// The child's exit status; STILL_ACTIVE when it did not end in time.
DWORD wait_for(child &c, DWORD limit_ms = child_limit_ms)
{
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(c.process.hProcess, limit_ms) == WAIT_OBJECT_0)
        GetExitCodeProcess(c.process.hProcess, &status);
    return status;
}

void end_child(child &c)
{
    if (!c.started)
        return;
    TerminateProcess(c.process.hProcess, 9);
    // Terminating only begins the end of a process. Waiting for it makes sure that its files are
    // closed, and the lock with them, before the next claim is tried.
    WaitForSingleObject(c.process.hProcess, child_limit_ms);
    CloseHandle(c.process.hProcess);
    CloseHandle(c.process.hThread);
    c.started = false;
}

bool wait_for_file(const std::wstring &path)
{
    // Looks up to 400 times, 25 ms apart, so it gives up after about ten seconds.
    for (int i = 0; i < 400; ++i) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(25);
    }
    return false;
}

// 1 when a new game could take the folder, 0 when refused.
DWORD try_game_in(const std::wstring &folder)
{
    // The folder is quoted for its spaces. A backslash before the closing quote would escape it,
    // which cannot happen here as the names from fresh_folder end in a digit.
    child c = start_child(L"--lock-child try \"" + folder + L"\"");
    // A child that did not start gives 99 and one that did not end gives STILL_ACTIVE, so neither
    // passes for the 0 or 1 the tests expect.
    const DWORD status = c.started ? wait_for(c) : 99;
    end_child(c);
    return status;
}

TEST(FolderLock, OneGamePerFolderUntilItEnds)
{
    const std::wstring first = fresh_folder(), second = fresh_folder();
    child holder = start_child(L"--lock-child hold \"" + first + L"\"");
    ASSERT_TRUE(holder.started);
    // The holder writes this file once it has the lock. Without the wait, the next child could ask
    // first and be given the folder.
    ASSERT_TRUE(wait_for_file(first + L"\\held"));
    EXPECT_EQ(try_game_in(first), 0u);
    EXPECT_EQ(try_game_in(second), 1u);
    // Within the holder's own process, a second claim is refused too.
    SetCurrentDirectoryW(first.c_str());
    EXPECT_FALSE(lock_game_folder());
    // The holder is killed and gets no chance to tidy up, so the claim after it shows that the
    // lock goes with the process and that leftover files do not block the folder.
    end_child(holder);
    EXPECT_EQ(try_game_in(first), 1u);
}

// A game in a folder it cannot write runs unguarded rather than not at all.
TEST(FolderLock, AFolderWithoutRoomForTheLockFileStillPlays)
{
    const std::wstring folder = fresh_folder();
    // A folder named like the lock file takes its place.
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\kesmora.lock").c_str(), nullptr));
    EXPECT_EQ(try_game_in(folder), 1u);
}

// --- the sound library ---------------------------------------------------------

// With the null output the device opens anywhere; the mixing period asked
// for shows in its refresh rate, and nothing of the set-up is left behind.
TEST(SoundLibrary, OpensTheFirstDeviceWithShortPeriods)
{
    // Set before the device is opened, as the library reads it when it starts up.
    ASSERT_EQ(_putenv_s("ALSOFT_DRIVERS", "null"), 0);
    // The set-up is checked later for leaving this variable unset, which says something only if it
    // was unset before.
    ASSERT_EQ(std::getenv("ALSOFT_CONF"), nullptr);
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::size_t temp_files = names_in(temp).size();
    ALCdevice *device = open_first_sound_device();
    ASSERT_NE(device, nullptr);
    // The device takes its settings when a context is made on it.
    ALCcontext *context = alcCreateContext(device, nullptr);
    ASSERT_NE(context, nullptr);
    ALCint frequency = 0, refresh = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    alcDestroyContext(context);
    ASSERT_GT(frequency, 0);
    // One refresh is one mixing period, so the rate is the frequency divided by the frames in a
    // period, in whole numbers. At 48000 Hz, periods of 480 frames would show as 100.
    EXPECT_EQ(refresh, frequency / mixing_period_frames);
    EXPECT_EQ(std::getenv("ALSOFT_CONF"), nullptr);
    EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
    EXPECT_EQ(names_in(temp).size(), temp_files);
    alcCloseDevice(device);
}

// --- the children's parts ---------------------------------------------------------

int lock_child(const std::wstring &what, const std::wstring &folder)
{
    // The status tells the parent what went wrong: 98 when the folder cannot be entered, 97 when a
    // holder is refused the lock. Entering comes first because lock_game_folder takes no folder
    // and claims the working one.
    if (!SetCurrentDirectoryW(folder.c_str()))
        return 98;
    const bool taken = lock_game_folder();
    if (what == L"try")
        return taken ? 1 : 0;
    if (!taken)
        return 97;
    // Written only with the lock in hand, as the sign the parent waits for. The holder then sleeps
    // until it is terminated.
    write_file(L"held", "");
    Sleep(INFINITE);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int count = 0;
    // The command line is split from its wide form, since argv is in the code page and could lose
    // letters of a folder's name.
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    wchar_t path[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    program = path;
    // Decided before the test library starts, so a child plays its part and never runs the tests.
    // The count of 4 is the program, the switch, the part and the folder.
    if (arguments && count == 4 && std::wstring(arguments[1]) == L"--lock-child")
        return lock_child(arguments[2], arguments[3]);
    LocalFree(arguments);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
