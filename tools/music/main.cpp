// SPDX-License-Identifier: MIT
// Composes the game's music, renders it through a General MIDI soundfont
// and writes it as Ogg Vorbis files: compose_music SOUNDFONT OUTPUT_DIR.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "master.h"
#include "render.h"
#include "tracks.h"

namespace {

using composer = piece (*)();

// Longest first, so that two workers finish together.
const composer pieces[] = {compose_finale,  compose_intro,   compose_group_4, compose_group_5,
                           compose_group_1, compose_group_2, compose_group_3};

// Held while a worker prints, so that lines from several threads do not mix.
std::mutex report_lock;

void make_track(const piece &p, const std::string &soundfont, const std::string &out_dir, int serial)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<float> sound = render(p, soundfont);
    // Scales the samples in place, so it has to stand between rendering and writing; the levels it
    // returns are those after the gain.
    levels l = level(sound);
    write_ogg(sound, out_dir + "/" + p.file, serial);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::lock_guard<std::mutex> hold(report_lock);
    std::printf("%s: %.1f s, %.1f LUFS, peak %.1f dBFS%s (%.1f s to make)\n", p.file.c_str(),
                static_cast<double>(sound.size() / channels) / sample_rate, l.lufs, l.peak_dbfs,
                p.loops ? ", loops" : "", took);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOUNDFONT OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string soundfont = argv[1], out_dir = argv[2];
    constexpr int count = sizeof pieces / sizeof pieces[0];
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    // Each worker takes the next index from the shared counter until the list runs out, so no
    // piece is made twice. After a failure the others finish the track in hand and take no more.
    auto work = [&]() {
        for (int i = next++; i < count && !failed; i = next++) {
            try {
                // The index also gives each file its own Ogg serial number, from 1 up.
                make_track(pieces[i](), soundfont, out_dir, i + 1);
            } catch (const std::exception &e) {
                // The exception has to be caught inside the thread: one that left the thread
                // function would end the whole program.
                std::lock_guard<std::mutex> hold(report_lock);
                std::fprintf(stderr, "compose_music: %s\n", e.what());
                failed = true;
            }
        }
    };
    // The library may report 0 when it cannot tell the number of cores.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);
    // The workers use this function's locals by reference, so all must end before it returns.
    for (std::thread &t : threads)
        t.join();
    return failed ? 1 : 0;
}
