// SPDX-License-Identifier: MIT
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int octave = 12;
constexpr int highest_key = 127;
// How far above `low` broken chords may climb.
constexpr int arpeggio_span = 3 * octave;

// Bar lines standing as words of their own are dropped: they help the reader of a score and carry
// no timing.
std::vector<std::string> tokens_of(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    std::string t;
    while (in >> t)
        if (t != "|")
            tokens.push_back(t);
    return tokens;
}

// Splits "body:length" and keeps the length of the token before when the
// token has none.
std::string body_and_length(const std::string &token, double &length)
{
    std::size_t colon = token.find(':');
    if (colon == std::string::npos)
        return token;
    length = std::stod(token.substr(colon + 1));
    return token.substr(0, colon);
}

// Reads a letter and an optional sharp or flat at `pos` and leaves `pos` just behind them, where
// the callers go on with the octave, the chord quality or the slash.
int pitch_class_of(const std::string &name, std::size_t &pos)
{
    static const std::map<char, int> naturals{
        {'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    auto it = naturals.find(static_cast<char>(std::tolower(name.at(pos))));
    if (it == naturals.end())
        throw std::runtime_error("not a pitch: " + name);
    int pc = it->second;
    ++pos;
    if (pos < name.size() && name[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < name.size() && name[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Adding an octave first keeps the remainder from going negative: c flat is -1 and becomes 11,
    // b sharp is 12 and becomes 0.
    return (pc + octave) % octave;
}

const std::map<std::string, std::vector<int>> &qualities()
{
    // Semitones above the root, where values past 11 are tones of the next octave, such as 14 for
    // a ninth. The order matters: a voicing that is still too large loses tones from the end.
    static const std::map<std::string, std::vector<int>> table{
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},           {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},     {"7", {0, 4, 7, 10}},       {"maj9", {0, 4, 7, 11, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"add9", {0, 4, 7, 14}},    {"madd9", {0, 3, 7, 14}},
        {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},        {"7sus4", {0, 5, 7, 10}},
        {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},       {"69", {0, 4, 7, 9, 14}},
        {"9", {0, 4, 7, 10, 14}},  {"m11", {0, 3, 7, 10, 14, 17}},
        {"maj7#11", {0, 4, 7, 11, 18}}, {"m7b5", {0, 3, 6, 10}}};
    return table;
}

bool has_pitch_class(const chord &c, int key)
{
    int pc = key % octave;
    if (pc == c.bass)
        return true;
    for (int t : c.tones)
        if ((c.root + t) % octave == pc)
            return true;
    return false;
}

// The chord's pitch classes for a voicing of at most `voices` tones: the
// fifth goes first, then the root, as the bass and the ear supply them.
std::vector<int> voicing_classes(const chord &c, int voices)
{
    std::vector<int> tones = c.tones;
    // With three voices, {0, 4, 7, 10, 14} loses 7, is still too large, and loses 0 as well, which
    // leaves {4, 10, 14}.
    for (int drop : {7, 0})
        if (static_cast<int>(tones.size()) > voices)
            tones.erase(std::remove(tones.begin(), tones.end(), drop), tones.end());
    if (static_cast<int>(tones.size()) > voices)
        tones.resize(voices);
    std::vector<int> classes;
    for (int t : tones)
        classes.push_back((c.root + t) % octave);
    return classes;
}

// Sums how far each new key lies from the nearest old one: from {60, 64, 67} to {59, 62, 67} costs
// 1 + 2 + 0 = 3. If `from` is empty, every voicing of the same size costs the same, and roughness
// alone decides.
double movement(const std::vector<int> &from, const std::vector<int> &to)
{
    double sum = 0.0;
    for (int k : to) {
        int best = std::numeric_limits<int>::max();
        for (int f : from)
            best = std::min(best, std::abs(k - f));
        sum += best;
    }
    return sum;
}

// Close intervals low down turn to mud; wide gaps leave holes.
double roughness(std::vector<int> keys)
{
    constexpr int mud_line = 55;
    constexpr int widest_gap = 9;
    std::sort(keys.begin(), keys.end());
    double cost = 0.0;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        int gap = keys[i] - keys[i - 1];
        // High enough that two voices share a key only when hardly anything else fits.
        if (gap == 0)
            cost += 100.0;
        if (gap <= 2 && keys[i - 1] < mud_line)
            cost += 6.0;
        // Each semitone past the limit costs one: a gap of 12 adds 3.
        if (gap > widest_gap)
            cost += gap - widest_gap;
    }
    return cost;
}

// Tries every way to give class `i` and those after it a key from `low` to `high`, and keeps the
// cheapest full voicing in `best`. `keys` is the voicing under construction; each key is taken off
// again after its branch. If some class has no key in the range, `best` is left untouched.
void place(const std::vector<int> &classes, std::size_t i, int low, int high,
           std::vector<int> &keys, const std::vector<int> &before, double &best_cost,
           std::vector<int> &best)
{
    if (i == classes.size()) {
        double cost = roughness(keys) + movement(before, keys);
        // Strictly less, so on a tie the voicing found first stays.
        if (cost < best_cost) {
            best_cost = cost;
            best = keys;
        }
        return;
    }
    for (int k = low; k <= high; ++k) {
        if (k % octave != classes[i])
            continue;
        keys.push_back(k);
        place(classes, i + 1, low, high, keys, before, best_cost, best);
        keys.pop_back();
    }
}

}  // namespace

// Turns a beat into seconds. The tempo is steady up to `ritardando_from`, then falls in a straight
// line to `ritardando_to` times the tempo at the piece's last beat, and stays there for anything
// later. A start of zero or less means no ritardando.
double seconds_at(const piece &p, double beat)
{
    double per_beat = 60.0 / p.bpm;
    double from = p.ritardando_from;
    if (from <= 0.0 || beat <= from)
        return beat * per_beat;
    double span = p.beats - from;
    double slope = p.bpm * (1.0 - p.ritardando_to) / span;  // bpm lost per beat
    auto slowing = [&](double x) {
        // With no tempo lost the formula below would divide by zero.
        if (slope == 0.0)
            return x * per_beat;
        // The integral of 60 / (bpm - slope * x). Slowing from 60 to 30 bpm over 8 beats loses
        // 3.75 bpm per beat and takes 16 * ln 2, about 11.1 seconds, instead of 8.
        return 60.0 / slope * std::log(p.bpm / (p.bpm - slope * x));
    };
    double x = std::min(beat, p.beats) - from;
    double after = std::max(0.0, beat - p.beats) * 60.0 / (p.bpm * p.ritardando_to);
    return from * per_beat + slowing(x) + after;
}

int key_of(const std::string &name)
{
    std::size_t pos = 0;
    int pc = pitch_class_of(name, pos);
    int oct = std::stoi(name.substr(pos));
    // Octaves are counted so that c4 is (4 + 1) * 12 + 0 = 60 and a4 is 69.
    return (oct + 1) * octave + pc;
}

// Reads notes one after another, starting at beat `from`. With `from` at 0, "c4:2 d4 r:1 e4" puts
// c4 at 0 and d4 at 2, both two beats long, rests at 4 and puts e4 at 5 for one beat.
std::vector<note> melody(const std::string &line, double from, int velocity)
{
    std::vector<note> ns;
    double beat = from;
    double length = 1.0;
    for (const std::string &t : tokens_of(line)) {
        std::string body = body_and_length(t, length);
        // A rest adds no note but still moves the time on, and its length carries over to the next
        // token.
        if (body != "r")
            ns.push_back({beat, length, key_of(body), velocity});
        beat += length;
    }
    return ns;
}

std::vector<chord> chords(const std::string &line, double from)
{
    std::vector<chord> cs;
    double beat = from;
    double length = 4.0;
    for (const std::string &t : tokens_of(line)) {
        std::string body = body_and_length(t, length);
        std::size_t pos = 0;
        chord c{beat, length, pitch_class_of(body, pos), 0, {}};
        std::size_t slash = body.find('/', pos);
        // What lies between the root and the slash, or the end: "am7/g" gives root 9, quality "m7"
        // and bass 7. A bare root gives the empty quality, a major triad.
        std::string quality = body.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        auto q = qualities().find(quality);
        if (q == qualities().end())
            throw std::runtime_error("unknown chord: " + body);
        c.tones = q->second;
        c.bass = c.root;
        if (slash != std::string::npos) {
            std::size_t bpos = slash + 1;
            c.bass = pitch_class_of(body, bpos);
        }
        cs.push_back(c);
        beat += length;
    }
    return cs;
}

// Holds each chord for its full length, voiced to stay close to the chord before it.
std::vector<note> pad(const std::vector<chord> &cs, int low, int high, int voices, int velocity)
{
    std::vector<note> ns;
    // The first chord has no forerunner, so it gathers around the middle of the range.
    std::vector<int> before{(low + high) / 2};
    for (const chord &c : cs) {
        std::vector<int> keys, best;
        double best_cost = std::numeric_limits<double>::max();
        place(voicing_classes(c, voices), 0, low, high, keys, before, best_cost, best);
        for (int k : best)
            ns.push_back({c.beat, c.length, k, velocity});
        before = best;
    }
    return ns;
}

// Builds a ladder of all the chord's keys, the slash bass included, from `low` upwards, and walks
// it by the indices in `pattern`. The pattern starts anew with each chord and must not be empty;
// an index past the top of the ladder throws.
std::vector<note> arpeggio(const std::vector<chord> &cs, const std::vector<int> &pattern,
                           double step, int low, double ring, int velocity)
{
    std::vector<note> ns;
    for (const chord &c : cs) {
        std::vector<int> keys;
        for (int k = low; k <= low + arpeggio_span; ++k)
            if (has_pitch_class(c, k))
                keys.push_back(k);
        // Rounded, because the quotient can fall a hair below a whole number and would then lose a
        // step.
        int steps = static_cast<int>(std::lround(c.length / step));
        for (int i = 0; i < steps; ++i) {
            int index = pattern[i % pattern.size()];
            if (index < 0)
                continue;  // a rest in the figure
            double at = c.beat + i * step;
            // No note rings into the next chord: with a chord from beat 8 to 12, a note at 11.5
            // lasts half a beat whatever `ring` says.
            double length = std::min(ring, c.beat + c.length - at);
            ns.push_back({at, length, keys.at(index), velocity});
        }
    }
    return ns;
}

std::vector<note> bass_line(const std::vector<chord> &cs, const std::vector<bass_hit> &rhythm,
                            int low, int velocity)
{
    constexpr int fifth = 7;
    std::vector<note> ns;
    for (const chord &c : cs) {
        // The lowest key from `low` up that has the bass's pitch class: for `low` 28 and a bass of
        // c, 28 + (0 - 4 + 12) % 12 = 36.
        int bass_key = low + (c.bass - low % octave + octave) % octave;
        for (const bass_hit &h : rhythm) {
            if (h.offset >= c.length)
                continue;
            int key = bass_key + h.interval;
            // The fifth belongs to the root, not to the bass, so it is searched upwards from the
            // bass key. For c/e with the bass on 40 that gives the g at 43, where a plain 7
            // semitones would give the b at 47.
            if (h.interval == fifth) {
                key = bass_key + 1;
                while (key % octave != (c.root + fifth) % octave)
                    ++key;
            }
            double length = std::min(h.length, c.length - h.offset);
            ns.push_back({c.beat + h.offset, length, key, velocity});
        }
    }
    return ns;
}

// Strikes each held note again at every hit, counted from the note's own start. Hits past its end
// are dropped and the last ones cut short, so the result never outlasts the held note.
std::vector<note> in_rhythm(const std::vector<note> &held, const std::vector<hit> &hits)
{
    std::vector<note> ns;
    for (const note &n : held)
        for (const hit &h : hits)
            if (h.offset < n.length)
                ns.push_back({n.beat + h.offset, std::min(h.length, n.length - h.offset), n.key, n.velocity});
    return ns;
}

std::vector<note> shifted(const std::vector<note> &ns, double beats, int semitones)
{
    std::vector<note> out = ns;
    for (note &n : out) {
        n.beat += beats;
        n.key += semitones;
    }
    return out;
}

void add(part &p, const std::vector<note> &ns)
{
    // The order of the notes does not matter here; the renderer sorts them by beat.
    p.notes.insert(p.notes.end(), ns.begin(), ns.end());
}

// Repeats `hits`, one character per step, from `from` up to but not including `to`. Only an 'x'
// sounds, and the string must not be empty.
std::vector<note> drum_pattern(const std::string &hits, int key, double step, double from,
                               double to, int velocity)
{
    constexpr double on_beat = 1.1;
    constexpr double off_beat = 0.85;
    std::vector<note> ns;
    int i = 0;
    // Adding up steps leaves small rounding errors; the margin keeps an extra hit from slipping in
    // just before `to`.
    for (double at = from; at < to - 1e-9; at += step, ++i) {
        if (hits[i % hits.size()] != 'x')
            continue;
        double within = at - std::floor(at);
        // Hits on a whole beat are louder: a velocity of 100 becomes 110 there and 85 elsewhere.
        double accent = within < 1e-6 ? on_beat : off_beat;
        int v = std::clamp(static_cast<int>(velocity * accent), 1, highest_key);
        ns.push_back({at, step, key, v});
    }
    return ns;
}

// Shifts each note by up to `timing` beats and `velocity` steps either way. The numbers follow
// from `seed` alone, so the same notes and seed give the same result every time.
void humanise(std::vector<note> &ns, unsigned seed, double timing, int velocity)
{
    unsigned state = seed * 2654435761u + 1u;
    auto next = [&]() {  // uniform in [-1, 1)
        state = state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, which divided by 2^23 lie in [0, 2).
        return static_cast<double>(state >> 8) / (1u << 23) - 1.0;
    };
    for (note &n : ns) {
        // No note may move ahead of the start of the piece.
        n.beat = std::max(0.0, n.beat + timing * next());
        // The lower limit is 1, since MIDI takes a note-on of velocity 0 as a release.
        n.velocity = std::clamp(n.velocity + static_cast<int>(std::lround(velocity * next())), 1,
                                highest_key);
    }
}
