// SPDX-License-Identifier: MIT
// The game playing to a real sound server (a private PulseAudio whose null
// sink is recorded, sound_server.h): a slide's click is one voice, as loud
// at speed 5 as at 1 and far from full scale; and a server killed under the
// game costs it no processor time and gives its sound back once restarted;
// tracks start and stop without a step; M silences everything at once.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "arranged_deal.h"
#include "board/patterns.h"
#include "decoded_track.h"
#include "game_screen.h"
#include "sound_server.h"
#include "time_limits.h"

namespace
{
using namespace std::chrono_literals;

constexpr double click_peak_db = -10.7;  // one voice of the click at full volume
constexpr double click_peak_tolerance_db = 1.5;
constexpr double clipping_db = -1.0;
constexpr double heard_level = 0.01;  // -40 dBFS
// The click lasts 45 ms and slides start at least 133 ms apart, so two
// slides' clicks have over 80 ms of quiet between them; a voice started
// twice for one slide leaves none, and makes the sound longer than a click.
constexpr auto click_quiet_gap = 50ms;
constexpr auto click_longest = 60ms;
constexpr int slid_row = 2;
constexpr auto slide_hold = 60ms;  // one slide, not a held drag
constexpr auto listen_after = 1500ms;  // a slide at speed 5 takes 0.67 s
constexpr auto settle = 500ms;
constexpr auto cpu_span = 3s;
constexpr double board_cpu_percent = 2.5;
constexpr auto sound_back_limit = 3s;
constexpr auto click_every = 400ms;

constexpr auto solving_drag_hold = 60ms;
constexpr auto group_track_heard = 2s;
// A sound begins after this much digital silence.
constexpr auto silence_before_sound = 50ms;
// A track rises gently from silence: in its first millisecond, inside the
// files' 5-ms ramp, no step from one sample to the next above -40 dBFS (the
// files' own stay below -49 dBFS there; the old pop was -19 dBFS in one
// step). Later the music's own bright notes step further, pop or no pop.
constexpr double onset_span = 0.001;  // s
constexpr double start_step_limit_db = -40;
constexpr double music_test_span = 0.010;  // s, where a sound shows whether it is music
// A fade's stop ramps its last level down to silence: at the end of its
// ramp, its last 3 ms, no step from one sample to the next beyond the
// music's own in the 20 ms before (a cut from the level where a fade stops
// was up to -31 dBFS, the music's own steps there -70 to -50); the ramp
// over more than a sample or two and within 10 ms, however long a mixing
// chunk the server asks for (about 20 ms here).
constexpr double stop_span = 0.003;  // s
constexpr double before_stop_span = 0.020;  // s
constexpr double stop_step_margin_db = 1;
constexpr double stop_ramp_at_least = 0.003;  // s
constexpr double stop_ramp_limit = 0.010;  // s
constexpr double lag_search = 0.25;  // s, how far the intro's start is looked for
// A sound reaches the recording after the game's queue and the server's:
// the intro starts up to this far before or after the moment it was due, as
// far as the screen shows when the title came.
constexpr double intro_early = 0.3;  // s
constexpr double intro_late = 0.5;   // s
constexpr auto intro_listened = 5s;
// Muting and unmuting are heard within this, the output's queue included.
constexpr double mute_heard_within = 0.25;  // s
constexpr auto muted_listen = 1500ms;

double decibels(double amplitude)
{
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

// The first moment the recording is heard, in seconds; -1 if never.
double first_heard(const sound &heard)
{
    for (std::size_t k = 0; k < heard.samples.size(); ++k)
        if (std::fabs(heard.samples[k]) > heard_level)
            return static_cast<double>(k / heard.channels) / heard.rate;
    return -1;
}

double cpu_seconds(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; fields >> field && n <= 15; ++n)
        if (n == 14 || n == 15)
            ticks += std::stol(field);
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

int lines_in(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A stretch of the recording that is not digital silence, in frames: its
// first and last samples that are not exactly zero.
struct heard_span
{
    long from = 0, to = 0;
};

bool frame_silent(const sound &heard, long f, double level = 0)
{
    for (int c = 0; c < heard.channels; ++c)
        if (std::fabs(heard.samples[f * heard.channels + c]) > level)
            return false;
    return true;
}

long frames_in(const sound &heard)
{
    return static_cast<long>(heard.samples.size()) / heard.channels;
}

long frame_at(const sound &heard, double seconds)
{
    return std::clamp(static_cast<long>(seconds * heard.rate), 0L, frames_in(heard));
}

// The sounds of the recording, each after at least `gap` of silence: no
// sample above `level`, digital silence by default.
std::vector<heard_span> sounds_heard(const sound &heard, std::chrono::milliseconds gap, double level = 0)
{
    const long gap_frames = static_cast<long>(gap.count()) * heard.rate / 1000;
    std::vector<heard_span> spans;
    long quiet = gap_frames;
    for (long f = 0; f < frames_in(heard); ++f) {
        if (frame_silent(heard, f, level)) {
            ++quiet;
            continue;
        }
        if (quiet >= gap_frames || spans.empty())
            spans.push_back({f, f});
        spans.back().to = f;
        quiet = 0;
    }
    return spans;
}

// Both channels differ somewhere in the first 10 ms.
bool is_music(const sound &heard, const heard_span &h)
{
    for (long f = h.from; f < std::min(h.from + static_cast<long>(music_test_span * heard.rate), frames_in(heard));
         ++f)
        if (heard.samples[f * heard.channels] != heard.samples[f * heard.channels + 1])
            return true;
    return false;
}

// The largest change from one sample to the next, frames `from` to `to`.
double largest_step(const sound &heard, long from, long to)
{
    double step = 0;
    for (long f = std::max(from, 1L); f <= std::min(to, frames_in(heard) - 1); ++f)
        for (int c = 0; c < heard.channels; ++c)
            step = std::max(step, static_cast<double>(std::fabs(heard.samples[f * heard.channels + c] -
                                                                heard.samples[(f - 1) * heard.channels + c])));
    return step;
}

// Where the recording is `track` (it started at `started`, give or take
// `search` s): the recording frame minus the track frame. The 20 ms just
// before `before` are matched.
long track_lag(const sound &heard, const sound &track, long started, long before, double search)
{
    const long window = heard.rate / 50;
    const long reach = static_cast<long>(search * heard.rate);
    const int ch = heard.channels;
    long best = started;
    double best_match = -1;
    for (long lag = started - reach; lag <= started + reach; ++lag) {
        double cross = 0, energy = 0;
        for (long f = before - window; f < before; ++f) {
            const long t = f - lag;
            if (t < 0 || t >= frames_in(track))
                continue;
            for (int c = 0; c < ch; ++c) {
                cross += heard.samples[f * ch + c] * track.samples[t * ch + c];
                energy += static_cast<double>(track.samples[t * ch + c]) * track.samples[t * ch + c];
            }
        }
        const double match = energy > 0 ? cross / std::sqrt(energy) : -1;
        if (match > best_match) {
            best_match = match;
            best = lag;
        }
    }
    return best;
}

// The gain the track was heard at over `frames` from `from`: least squares.
double gain_heard(const sound &heard, const sound &track, long lag, long from, long frames)
{
    double cross = 0, energy = 0;
    const int ch = heard.channels;
    for (long f = from; f < from + frames; ++f) {
        const long t = f - lag;
        if (t < 0 || t >= frames_in(track) || f >= frames_in(heard))
            continue;
        for (int c = 0; c < ch; ++c) {
            cross += heard.samples[f * ch + c] * track.samples[t * ch + c];
            energy += static_cast<double>(track.samples[t * ch + c]) * track.samples[t * ch + c];
        }
    }
    return energy > 0 ? cross / energy : 0;
}

// How long a stop took, in seconds: from where the track's gain fell below
// 90 % of its level just before to the last sample heard. The gains of each
// millisecond go into `trace`.
double stop_ramp(const sound &heard, const sound &track, long lag, long last, std::string &trace)
{
    const long ms = heard.rate / 1000;
    const double level = gain_heard(heard, track, lag, last - 40 * ms, 20 * ms);
    long ramp_from = last;
    std::ostringstream out;
    out << "level " << level << "; gains by ms:";
    for (long f = last - 20 * ms; f <= last; f += ms) {
        const double g = gain_heard(heard, track, lag, f, ms);
        out << " " << g;
        if (g < 0.9 * level && ramp_from == last)
            ramp_from = f;
        if (g >= 0.9 * level)
            ramp_from = last;
    }
    trace = out.str();
    return static_cast<double>(last - ramp_from) / heard.rate;
}

// A game on its first level, dealt, playing to the server.
testing::AssertionResult start_on_a_board(session &s, const sound_server &p, const std::string &folder,
                                          const std::vector<std::string> &environment = {})
{
    game_setup setup;
    setup.environment = sound_server_environment(p);
    setup.environment.insert(setup.environment.end(), environment.begin(), environment.end());
    opening seen;
    if (auto r = start_on_first_level(s, 16, seen, setup, folder); !r)
        return r;
    return move_to(s, idle_point);
}

TEST(sound_server, a_slide_clicks_once_and_never_clips_at_speeds_1_and_5)
{
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder));

    for (int speed : {1, speed_settings}) {
        if (speed == speed_settings) {
            for (int click = 1; click < speed_settings; ++click)
                ASSERT_TRUE(click_at(s, speed_button_middle));
            std::this_thread::sleep_for(settle);
        }
        image before, after;
        ASSERT_TRUE(wait_for_still_board(s, before));
        ASSERT_TRUE(start_recording(p, "speed_" + std::to_string(speed) + ".raw"));
        std::this_thread::sleep_for(settle);
        ASSERT_TRUE(drag_line(s, line_move::row_right, slid_row, slide_hold));
        std::this_thread::sleep_for(listen_after);
        sound heard;
        ASSERT_TRUE(stop_recording(p, heard));
        ASSERT_TRUE(wait_for_still_board(s, after));
        // A hand's drag may make a second slide before its release.
        const int slides = cells_moved(board_of(before), board_of(after), line_move::row_right, slid_row);
        ASSERT_GE(slides, 1) << "speed " << speed;
        const double peak = decibels(peak_between(heard, 0, 1e9));
        const auto clicks = sounds_heard(heard, click_quiet_gap, heard_level);
        EXPECT_EQ(static_cast<int>(clicks.size()), slides) << "speed " << speed << ", " << p.recording;
        for (const heard_span &c : clicks)
            EXPECT_LE(c.to - c.from, frame_at(heard, std::chrono::duration<double>(click_longest).count()))
                << "speed " << speed << ": a click heard from frame " << c.from << ", " << p.recording;
        EXPECT_NEAR(peak, click_peak_db, click_peak_tolerance_db) << "speed " << speed << ", " << p.recording;
        EXPECT_LT(peak, clipping_db) << "speed " << speed;
        std::cout << "speed " << speed << ": click peak " << peak << " dBFS\n";
    }
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

TEST(sound_server, killed_on_a_board_costs_nothing_and_the_sound_is_back_once_it_returns)
{
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder));

    kill_sound_server(p);
    std::this_thread::sleep_for(settle);
    const double cpu_before = cpu_seconds(s.game->pid);
    std::this_thread::sleep_for(cpu_span);
    const double cpu_percent =
        100 * (cpu_seconds(s.game->pid) - cpu_before) / std::chrono::duration<double>(cpu_span).count();
    EXPECT_LE(cpu_percent, board_cpu_percent) << "with the sound server gone";

    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    ASSERT_TRUE(start_recording(p, "back.raw"));
    const auto back = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - back < sound_back_limit) {
        ASSERT_TRUE(click_at(s, speed_button_middle));
        std::this_thread::sleep_for(click_every);
    }
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));
    const double heard_at = first_heard(heard);
    EXPECT_GE(heard_at, 0) << "no click heard in " << p.recording;
    EXPECT_LE(heard_at, std::chrono::duration<double>(sound_back_limit).count());
    EXPECT_LE(lines_in(read_text(s.game->stderr_path)), 1) << read_text(s.game->stderr_path);
    std::cout << "server gone: " << cpu_percent << " % of a core; back: first click heard " << heard_at
              << " s after the restart\n";

    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
}

// Level 1 dealt as its goal with one row turned a cell right, and that row's
// number.
std::vector<std::string> solvable_deal(int &row)
{
    row = turnable_row(level_patterns[0]);
    return {std::string("LD_PRELOAD=") + E2E_FIXED_RAND, "KESMORA_TEST_RAND=" + row_turned_right(row)};
}

// At speed 5, so that the slide's click is over long before the group
// track starts after it.
testing::AssertionResult solve_first_level(session &s, int row)
{
    for (int click = 1; click < speed_settings; ++click)
        if (auto r = click_at(s, speed_button_middle); !r)
            return r;
    image dealt;
    if (auto r = wait_for_still_board(s, dealt); !r)
        return r;
    if (cells_moved(goal_of(dealt), board_of(dealt), line_move::row_right, row) != 1)
        return testing::AssertionFailure() << "the deal is not the goal with row " << row << " turned right; "
                                           << save_shot(s, dealt, "dealt");
    if (auto r = drag_line(s, line_move::row_left, row, solving_drag_hold); !r)
        return r;
    return wait_until(s, "the level-complete screen", screen_limit, pulsing);
}

// The stop at the end of a track's fade: no step in its last 3 ms, and a
// ramp to silence over a few milliseconds. The track started `started`
// frames into the recording, give or take, and was last heard at `last`.
void expect_a_clean_stop(const sound &heard, const sound &track, const char *name, long started, long last,
                         const std::string &recording)
{
    const long stop = static_cast<long>(stop_span * heard.rate);
    const long before = static_cast<long>(before_stop_span * heard.rate);
    const double end_step = decibels(largest_step(heard, last - stop, last + 1));
    const double own_step = decibels(largest_step(heard, last - stop - before, last - stop));
    const long lag = track_lag(heard, track, started, last - stop, lag_search);
    std::string trace;
    const double ramp = stop_ramp(heard, track, lag, last, trace);
    EXPECT_LE(end_step, own_step + stop_step_margin_db) << name << ": a step where it stops, " << recording;
    EXPECT_GE(ramp, stop_ramp_at_least) << name << ": a cut, not a ramp: " << trace;
    EXPECT_LE(ramp, stop_ramp_limit) << name << ": " << trace;
    std::cout << name << " stopped at " << double(last) / heard.rate << " s: largest step in its last 3 ms "
              << end_step << " dBFS (before them " << own_step << "), ramp " << ramp * 1000 << " ms (" << trace << ")\n";
}

// From the intro's start on the title, through its fade at the first level's
// start, to the first group track's start on the solved level and its fade
// at the second level's start; that level comes dealt as its goal, so the
// track starts again, and the game is left while it plays.
TEST(sound_server, tracks_start_and_stop_without_a_step_at_a_fade_and_at_the_games_end)
{
    sound intro, group;
    ASSERT_TRUE(decode(intro_file, intro));
    ASSERT_TRUE(decode(first_group_file, group));
    int row = -1;
    const std::vector<std::string> deal = solvable_deal(row);
    ASSERT_GE(row, 0);
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    ASSERT_TRUE(start_recording(p, "starts.raw"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder, deal));
    const double solving = seconds_heard(p);
    ASSERT_TRUE(solve_first_level(s, row));
    std::this_thread::sleep_for(group_track_heard);
    ASSERT_TRUE(click_at(s, idle_point));
    ASSERT_TRUE(wait_until(s, "the second level's banner over a fresh board", screen_limit,
                           [](const image &i) { return shows_level_banner(i, 2) && !pulsing(i); }));
    ASSERT_TRUE(wait_until(s, "the second level solved at once", screen_limit, pulsing));
    std::this_thread::sleep_for(group_track_heard);
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));
    std::this_thread::sleep_for(settle);
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));

    // The click is a centred mono voice, the same on both channels; the
    // tracks are not.
    const std::vector<heard_span> sounds = sounds_heard(heard, silence_before_sound);
    std::vector<heard_span> before_solving, after_solving;
    for (const heard_span &h : sounds)
        if (is_music(heard, h))
            (h.from < frame_at(heard, solving) ? before_solving : after_solving).push_back(h);
    ASSERT_FALSE(before_solving.empty()) << "no intro; " << p.recording;
    ASSERT_FALSE(after_solving.empty()) << "no group track; " << p.recording;
    const long onset = static_cast<long>(onset_span * heard.rate);
    for (const heard_span &t : {before_solving.front(), after_solving.front()}) {
        const double step = decibels(largest_step(heard, t.from, t.from + onset));
        EXPECT_LE(step, start_step_limit_db) << "a track starting at " << double(t.from) / heard.rate << " s, "
                                             << p.recording;
        std::cout << "track from " << double(t.from) / heard.rate << " s: largest step in its first ms "
                  << step << " dBFS\n";
    }

    // The intro, played once, was stopped at the end of its fade long
    // before its end; the group track, repeating, at the end of its own.
    const heard_span &faded = before_solving.back();
    const long intro_start = before_solving.front().from;
    ASSERT_LT(faded.to - intro_start, frames_in(intro) - heard.rate) << "the intro ran out before the level began";
    expect_a_clean_stop(heard, intro, "the intro", intro_start, faded.to, p.recording);
    ASSERT_EQ(after_solving.size(), 2u) << "the group track not played twice; " << p.recording;
    const heard_span &faded_group = after_solving.front(), &left = after_solving.back();
    expect_a_clean_stop(heard, group, "the group track", faded_group.from, faded_group.to, p.recording);
    expect_a_clean_stop(heard, group, "the group track as the game ends", left.from, left.to, p.recording);
}

testing::AssertionResult press_m(session &s, const sound_server &p, double &before, double &after)
{
    before = seconds_heard(p);
    if (!hold_key(*s.display, "m"))
        return testing::AssertionFailure() << "xdotool could not press M";
    after = seconds_heard(p);
    return testing::AssertionSuccess();
}

bool digitally_silent(const sound &heard, double from, double to)
{
    for (long f = frame_at(heard, from); f < frame_at(heard, to); ++f)
        if (!frame_silent(heard, f))
            return false;
    return true;
}

// The first sound from `from` on, in seconds; -1 if none.
double sound_from(const sound &heard, double from)
{
    for (long f = frame_at(heard, from); f < frames_in(heard); ++f)
        if (!frame_silent(heard, f))
            return static_cast<double>(f) / heard.rate;
    return -1;
}

// Muted, the solving slide's click and the group track it starts are not
// heard; unmuted, the track is back at once, and muted again it goes at once.
TEST(sound_server, m_silences_the_click_and_the_music_at_once_and_brings_them_back)
{
    int row = -1;
    const std::vector<std::string> deal = solvable_deal(row);
    ASSERT_GE(row, 0);
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    session s;
    ASSERT_TRUE(start_on_a_board(s, p, folder, deal));
    ASSERT_TRUE(start_recording(p, "mute.raw"));
    double muted_before = 0, muted = 0, back_before = 0, back = 0, again_before = 0, again = 0;
    ASSERT_TRUE(press_m(s, p, muted_before, muted));
    ASSERT_TRUE(solve_first_level(s, row));
    std::this_thread::sleep_for(muted_listen);
    ASSERT_TRUE(press_m(s, p, back_before, back));
    std::this_thread::sleep_for(muted_listen);
    ASSERT_TRUE(press_m(s, p, again_before, again));
    std::this_thread::sleep_for(muted_listen);
    const double end = seconds_heard(p);
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));

    EXPECT_TRUE(digitally_silent(heard, 0, back_before)) << "the click and the track while muted, " << p.recording;
    const double back_at = sound_from(heard, back_before);
    EXPECT_GE(back_at, 0) << "the group track not heard after unmuting";
    EXPECT_LE(back_at, back + mute_heard_within) << "unmuted at " << back << " s";
    EXPECT_GT(peak_between(heard, back + mute_heard_within, again_before), heard_level) << "the group track";
    double silent_from = again_before;
    for (long f = frame_at(heard, again_before); f < frame_at(heard, end); ++f)
        if (!frame_silent(heard, f))
            silent_from = static_cast<double>(f + 1) / heard.rate;
    EXPECT_LE(silent_from, again + mute_heard_within) << "muted again at " << again << " s";
    EXPECT_TRUE(digitally_silent(heard, again + mute_heard_within, end));
    std::cout << "unmuted " << back_before << "-" << back << " s, heard from " << back_at << " s; muted "
              << again_before << "-" << again << " s, silent from " << silent_from << " s\n";
}

// The intro through the server, from the title picture on: silence for the
// picture's first second, then the file from its first sample at its volume.
TEST(sound_server, the_title_plays_the_intro_from_its_start)
{
    sound intro;
    ASSERT_TRUE(decode(intro_file, intro));
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    ASSERT_TRUE(play_silence(p));
    ASSERT_TRUE(start_recording(p, "title.raw"));
    ASSERT_TRUE(wait_for_recording_clock(p));
    game_setup setup;
    setup.environment = sound_server_environment(p);
    session s;
    ASSERT_TRUE(start_session(s, 16, setup, folder));
    ASSERT_TRUE(find_game_window(s, window_limit));
    moment title;
    ASSERT_TRUE(wait_and_mark(s, [&] { return seconds_heard(p); }, "the title picture", title_picture_limit,
                              title_shown, title));
    std::this_thread::sleep_for(intro_listened);
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));

    const double quiet_until = title.earliest + title_pause - intro_early;
    const moment intro_start{quiet_until, title.latest + title_pause + intro_late};
    double started = 0;
    EXPECT_TRUE(silent(heard, 0, quiet_until)) << "before the intro, " << p.recording;
    EXPECT_TRUE(plays_from_start(heard, intro, intro_volume, intro_start, seconds_heard(p), started))
        << intro_file << ", " << p.recording;
    std::cout << "title shown " << title.earliest << "-" << title.latest << " s, intro from " << started
              << " s: " << started - title.latest - title_pause << " s after the latest it was due\n";
}

TEST(sound_server, the_mute_option_starts_silent_until_m)
{
    const std::string folder = test_folder();
    sound_server p;
    ASSERT_TRUE(start_sound_server(p, folder + "_sound"));
    ASSERT_TRUE(start_recording(p, "muted_start.raw"));
    game_setup setup;
    setup.environment = sound_server_environment(p);
    setup.arguments = {"--mute"};
    session s;
    ASSERT_TRUE(start_session(s, 16, setup, folder));
    ASSERT_TRUE(find_game_window(s, window_limit));
    // The intro plays under the title's typing, which ends with "DALEJ".
    ASSERT_TRUE(wait_until(s, "the title's DALEJ", title_picture_limit + screen_limit, continue_shown));
    ASSERT_TRUE(move_to(s, idle_point));
    double before = 0, unmuted = 0;
    ASSERT_TRUE(press_m(s, p, before, unmuted));
    std::this_thread::sleep_for(muted_listen);
    sound heard;
    ASSERT_TRUE(stop_recording(p, heard));
    hold_key(*s.display, "Escape");
    EXPECT_TRUE(expect_clean_exit(s, exit_limit));

    EXPECT_TRUE(digitally_silent(heard, 0, before)) << p.recording;
    const double heard_at = sound_from(heard, before);
    EXPECT_GE(heard_at, 0) << "the intro not heard after M";
    EXPECT_LE(heard_at, unmuted + mute_heard_within) << "unmuted at " << unmuted << " s";
    std::cout << "muted for " << before << " s; M at " << before << "-" << unmuted << " s, heard from " << heard_at
              << " s\n";
}
}  // namespace
