// SPDX-License-Identifier: MIT
// The music as note data: parts of notes on a beat grid, written in a small
// text notation, plus the chord helpers that fill in accompaniment.
#pragma once

#include <string>
#include <vector>

struct note
{
    double beat;    // start, in beats from the piece's beginning
    double length;  // in beats
    int key;        // MIDI key, 60 = middle C
    int velocity;   // 1..127
};

// One instrument on one channel.
struct part
{
    int program = 0;    // General MIDI program, 0-based
    bool drums = false; // plays on the percussion channel
    int volume = 100;   // channel volume, 0..127
    int pan = 64;       // 0 left .. 127 right
    int reverb = 60;    // reverb send, 0..127
    std::vector<note> notes;
};

struct piece
{
    std::string file;   // e.g. "muz2.kes"
    double bpm = 72.0;
    double beats = 0.0; // where the music ends (the loop point of a loop)
    bool loops = false;
    // A closing slow-down: from this beat to the end the tempo falls
    // linearly to bpm * ritardando_to. Zero for none.
    double ritardando_from = 0.0;
    double ritardando_to = 1.0;
    std::vector<part> parts;
};

// Seconds from the beginning to a beat, through the piece's tempo.
double seconds_at(const piece &p, double beat);

// --- the notation -------------------------------------------------------------
// A line is a list of tokens separated by spaces; "|" marks bars for the
// reader only. A note is a pitch with an octave and an optional length in
// beats: "e5:1.5", "f#4:0.5", "bb3" (the length of the token before). "r" is a
// rest. A chord token names a root, a quality and an optional bass note:
// "Am9:4", "Fmaj7", "C/E:2", "Gsus4".

// The notes of a melody line from a beat, at a velocity.
std::vector<note> melody(const std::string &line, double from, int velocity);

struct chord
{
    double beat;
    double length;
    int root;                // pitch class 0..11
    int bass;                // pitch class of the lowest note
    std::vector<int> tones;  // intervals above the root, ascending
};

std::vector<chord> chords(const std::string &line, double from);

// Key of a pitch name such as "c4" or "f#3".
int key_of(const std::string &name);

// --- accompaniment from chords ----------------------------------------------

// Held voicings of up to `voices` tones between two keys, each chord placed
// near the one before so that inner voices move little.
std::vector<note> pad(const std::vector<chord> &cs, int low, int high, int voices, int velocity);

// Broken chords: step i of each chord plays tone pattern[i % n] of the
// chord's tones laid upward from `low` (index 0 = the lowest), every `step`
// beats; each note rings until the chord ends, at most `ring` beats.
std::vector<note> arpeggio(const std::vector<chord> &cs, const std::vector<int> &pattern,
                           double step, int low, double ring, int velocity);

// A bass line: the rhythm gives, per chord, (offset, length, interval above
// the bass note) triples; the bass note sits in the octave from `low`.
struct bass_hit
{
    double offset, length;
    int interval;
};
std::vector<note> bass_line(const std::vector<chord> &cs, const std::vector<bass_hit> &rhythm,
                            int low, int velocity);

// Held notes struck again in a rhythm: each (offset, length) hit repeats
// every held note at that offset from its start, within its length.
struct hit
{
    double offset, length;
};
std::vector<note> in_rhythm(const std::vector<note> &held, const std::vector<hit> &hits);

// The same notes again, `beats` later, optionally transposed.
std::vector<note> shifted(const std::vector<note> &ns, double beats, int semitones = 0);

// Appends notes to a part.
void add(part &p, const std::vector<note> &ns);

// A rhythm on one drum key: "x" hits, "." rests, one character per `step`
// beats, repeated from `from` to `to`. Velocities rise and fall a little
// with the beat so that a pattern breathes.
std::vector<note> drum_pattern(const std::string &hits, int key, double step, double from,
                               double to, int velocity);

// Small deterministic variations of timing (in beats) and velocity, so that
// repeated figures do not sound mechanical. The seed keeps every build alike.
void humanise(std::vector<note> &ns, unsigned seed, double timing, int velocity);
