// SPDX-License-Identifier: MIT
#include "sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto server_ready_limit = 10s;
// Raw samples carry no header, so the sink, pacat, parec and the arithmetic on recorded bytes must
// all use this rate and channel count.
constexpr int probe_rate = 44100;
constexpr int probe_channels = 2;
// A short buffer for the silence: the sink renders no further ahead than
// its clients' shortest, so the recording's clock keeps to real time.
constexpr int silence_latency_ms = 20;

// p.socket names a directory; the socket itself is the entry "native" inside it.
std::string socket_path(const sound_server &p)
{
    return p.socket + "/native";
}

// Runs a program with the server's folders in its environment, its output
// in `log`.
pid_t spawn(const sound_server &p, const std::vector<std::string> &args, const std::string &out_path,
            const std::string &log)
{
    // The parent gets the child's pid, or -1 when the fork failed; everything below runs in the
    // child alone, so the test's own environment and output stay as they were.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Appended, not truncated, so a server started again keeps the earlier server's messages in
    // the same log.
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("HOME", p.folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", p.folder.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", p.folder.c_str(), 1);
    setenv("PULSE_STATE_PATH", p.folder.c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + socket_path(p)).c_str(), 1);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process. The parent already holds a positive pid, so such a failure shows only as a
    // child that ended early.
    _exit(127);
}

// Signals a child, waits without a limit until it is gone, and resets the pid to -1, so ending it
// twice does nothing. The guard matters: kill() given 0 or -1 would signal a whole group of
// processes.
void end(pid_t &pid, int signal_number)
{
    if (pid <= 0)
        return;
    kill(pid, signal_number);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

sound_server::~sound_server()
{
    end(recorder, SIGTERM);
    end(silence, SIGTERM);
    end(server, SIGTERM);
    // Only the socket's directory goes; the folder with the logs and recordings stays for whoever
    // reads a failure.
    if (!socket.empty())
        fs::remove_all(socket);
}

testing::AssertionResult start_sound_server(sound_server &p, const std::string &folder)
{
    p.folder = folder;
    fs::create_directories(folder);
    // Made on the first start only. A later start reuses the path, so the PULSE_SERVER value a
    // running game already holds stays right.
    if (p.socket.empty()) {
        char name[] = "/tmp/kesmora_pulse_XXXXXX";
        p.socket = mkdtemp(name);
        // Reachable by a game run as another user (Wine's tests run it so);
        // the server makes the socket itself open to all.
        fs::permissions(p.socket, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    }
    // A killed server leaves its socket behind, and the loop below takes the socket's existence as
    // readiness, so a stale one would end the wait at once.
    fs::remove(socket_path(p));
    const std::string script = folder + "/server.pa";
    std::ofstream(script) << "load-module module-null-sink sink_name=probe rate=" << probe_rate
                          << " channels=" << probe_channels << " format=s16le\n"
                          << "set-default-sink probe\n"
                          << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                          << socket_path(p) << "\n";
    // Not daemonized, the server stays a direct child whose pid can be signalled and waited for.
    p.server = spawn(p,
                     {"pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "--system=no"},
                     "/dev/null", folder + "/server.log");
    const auto give_up = std::chrono::steady_clock::now() + server_ready_limit;
    while (!fs::exists(socket_path(p))) {
        // With WNOHANG, waitpid gives 0 while the server runs, so one that dies at start-up is
        // reported at the next poll, not after the whole limit.
        if (std::chrono::steady_clock::now() > give_up || waitpid(p.server, nullptr, WNOHANG) != 0)
            return testing::AssertionFailure() << "the sound server did not come up; see " << folder
                                               << "/server.log";
        std::this_thread::sleep_for(20ms);
    }
    return testing::AssertionSuccess();
}

// The clients end too, so after a new start both play_silence and start_recording have to be
// called again.
void kill_sound_server(sound_server &p)
{
    end(p.recorder, SIGKILL);
    end(p.silence, SIGKILL);
    end(p.server, SIGKILL);
}

std::vector<std::string> sound_server_environment(const sound_server &p)
{
    // The Windows game plays through WASAPI, which Wine hands to its own
    // PulseAudio client: that one finds the server by the same variable.
    return {windows_game() ? "ALSOFT_DRIVERS=wasapi" : "ALSOFT_DRIVERS=pulse",
            "PULSE_SERVER=unix:" + socket_path(p)};
}

testing::AssertionResult play_silence(sound_server &p)
{
    p.silence = spawn(p,
                      {"pacat", "--playback", "--device=probe", "--format=s16le",
                       "--rate=" + std::to_string(probe_rate), "--channels=" + std::to_string(probe_channels),
                       "--latency-msec=" + std::to_string(silence_latency_ms), "--raw", "/dev/zero"},
                      "/dev/null", p.folder + "/silence.log");
    return p.silence > 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "pacat did not start";
}

// Call after start_recording. A file parec has not made yet counts as 0 seconds, so the wait
// covers its start-up too.
testing::AssertionResult wait_for_recording_clock(const sound_server &p)
{
    const auto give_up = std::chrono::steady_clock::now() + server_ready_limit;
    while (seconds_heard(p) == 0) {
        if (std::chrono::steady_clock::now() > give_up)
            return testing::AssertionFailure() << "nothing recorded in " << p.recording << " after "
                                               << server_ready_limit.count() << " s";
        std::this_thread::sleep_for(20ms);
    }
    return testing::AssertionSuccess();
}

// Stop a running recording first: p.recorder is overwritten here, and the old pid would be lost.
testing::AssertionResult start_recording(sound_server &p, const std::string &name)
{
    p.recording = p.folder + "/" + name;
    // A recording left by an earlier run would seem to be heard at once.
    fs::remove(p.recording);
    p.recorder = spawn(p,
                       {"parec", "--device=probe.monitor", "--format=s16le",
                        "--rate=" + std::to_string(probe_rate), "--channels=" + std::to_string(probe_channels),
                        "--latency-msec=20", "--raw", p.recording},
                       "/dev/null", p.folder + "/recorder.log");
    return p.recorder > 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "parec did not start";
}

// One second is 2 bytes x 2 channels x 44100 = 176400 bytes, so a file of 88200 bytes gives 0.5.
double seconds_heard(const sound_server &p)
{
    std::error_code e;
    const auto bytes = fs::file_size(p.recording, e);
    return e ? 0.0 : static_cast<double>(bytes) / (sizeof(std::int16_t) * probe_channels * probe_rate);
}

testing::AssertionResult stop_recording(sound_server &p, sound &heard)
{
    // parec must be gone before the file is read, or the end could still be missing.
    end(p.recorder, SIGTERM);
    std::ifstream in(p.recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds down to whole stereo frames: 10 bytes make 5 samples, then 2 frames, so 4 samples are
    // kept and 2 bytes dropped.
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t) / probe_channels * probe_channels);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    heard.rate = probe_rate;
    heard.channels = probe_channels;
    heard.samples = full_scale(samples);
    if (heard.samples.empty())
        return testing::AssertionFailure() << "nothing recorded in " << p.recording;
    return testing::AssertionSuccess();
}

double peak_between(const sound &heard, double from, double to)
{
    // Turns seconds into an index of interleaved samples, rounding to a frame before multiplying
    // by the channels: at 44100 Hz stereo, 0.5 s is frame 22050, index 44100. Times before the
    // start or past the end are clamped, so a range outside the recording gives a peak of 0.
    const auto at = [&](double t) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(t, 0.0) * heard.rate) * heard.channels, 0,
                                       heard.samples.size());
    };
    double peak = 0;
    for (std::size_t k = at(from); k < at(to); ++k)
        peak = std::max(peak, static_cast<double>(std::fabs(heard.samples[k])));
    return peak;
}
