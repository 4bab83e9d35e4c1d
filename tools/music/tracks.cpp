// SPDX-License-Identifier: MIT
#include "tracks.h"

// The music of a calm night: soft attacks, long reverb, melodies that rise
// and settle. The intro's theme in A minor comes back in the finale in
// A major; in between, the five group tracks grow from a music box alone to
// a small ensemble as the levels get harder.

namespace {

// Beats are the only unit of time in the scores below, and each tune and chord line is written in
// bars of four. Another metre would mean rewriting the note text, the bass figures and the drum
// strings as well as this number.
constexpr double beats_per_bar = 4.0;

// General MIDI programs, 0-based.
namespace gm {
// These names are used with the gm:: qualifier because the composers call their parts the same. In
// "part piano = instrument(gm::piano, ...)" a bare piano would mean the part being declared.
// Printed program lists usually count from 1, so each value here is one lower.
constexpr int piano = 0;
constexpr int electric_piano = 4;
constexpr int celesta = 8;
constexpr int music_box = 10;
constexpr int vibraphone = 11;
constexpr int acoustic_bass = 32;
constexpr int fretless_bass = 35;
constexpr int cello = 42;
constexpr int harp = 46;
constexpr int strings = 48;
constexpr int slow_strings = 49;
constexpr int choir = 52;
constexpr int french_horn = 60;
constexpr int oboe = 68;
constexpr int clarinet = 71;
constexpr int flute = 73;
constexpr int warm_pad = 89;
}  // namespace gm

// Percussion keys.
namespace drum {
// On the percussion channel the key selects the sound, not a pitch, so transposing such notes
// would change the instrument.
constexpr int kick = 36;
constexpr int side_stick = 37;
constexpr int ride = 51;
constexpr int shaker = 82;
}  // namespace drum

// Pan positions.
constexpr int left = 40;
// The positions mirror each other around 64: 52 and 76 lie 12 away, 40 and 88 lie 24 away. The
// parts spread out without reaching either edge.
constexpr int half_left = 52;
constexpr int centre = 64;
constexpr int half_right = 76;
constexpr int right = 88;

// Turns a bar number counted from 1 into the beat where that bar starts: bar(1) is 0, bar(5) is
// 16, bar(17) is 64. A piece whose last full bar is 16 therefore ends at bar(17).
double bar(int n)
{
    return (n - 1) * beats_per_bar;
}

// All four arguments are plain ints, so swapped values still compile; the order is program,
// volume, pan, reverb. The part starts with no notes and with drums false.
part instrument(int program, int volume, int pan, int reverb)
{
    part p;
    p.program = program;
    p.volume = volume;
    p.pan = pan;
    p.reverb = reverb;
    return p;
}

// The program is left at 0 because the drums flag marks this part as percussion.
part drums(int volume, int reverb)
{
    part p = instrument(0, volume, centre, reverb);
    p.drums = true;
    return p;
}

// Appends notes played with a light human touch.
void play(part &p, std::vector<note> ns, unsigned seed, double timing = 0.02, int velocity = 6)
{
    // ns is a copy, so the caller's notes stay as they were. The velocity passed here is the size
    // of the variation, not a loudness; the level was already set when the notes were made. Each
    // call in this file has its own seed, so two parts doubling one tune do not share their
    // deviations. A timing of 0.0 keeps starts exactly on the grid.
    humanise(ns, seed, timing, velocity);
    add(p, ns);
}

// Bass rhythms.
const std::vector<bass_hit> held_bass{{0.0, 4.0, 0}};
// Offsets restart with each chord, not each bar, so a two-beat chord begins the figure again. The
// 7 is a fifth in semitones above the bass note.
const std::vector<bass_hit> bass_and_fifth{{0.0, 2.5, 0}, {2.5, 1.5, 7}};
// Bass, fifth, octave. Over Em9 with low = 28 this gives keys 28, 35 and 40, so the line climbs
// beyond the octave that starts at low.
const std::vector<bass_hit> walking_bass{{0.0, 1.5, 0}, {1.5, 1.0, 7}, {2.5, 1.5, 12}};

// Broken-chord figures: indices into the chord's tones from the bottom.
const std::vector<int> rising_falling{0, 2, 4, 6, 7, 6, 4, 2};
// Eight entries at half-beat steps fill one four-beat chord. A two-beat chord gets only the first
// four, here 0, 3, 2, 4. The same holds for rising_falling, which then only rises.
const std::vector<int> wave{0, 3, 2, 4, 1, 3, 2, 4};
// Meant for one-beat steps: four entries span a four-beat chord, and an eight-beat chord plays
// them twice.
const std::vector<int> slow_rise{0, 2, 3, 4};
const std::vector<int> open_fifths{0, 2, 4, 2};

// --- the intro's theme, shared with the finale ---------------------------------

const char *intro_theme_chords = "Am9:4 Fmaj7 C G | Am9 Fmaj7 Dm9 Esus4:2 E:2";
// The literals join into one string, so the space before each closing quote matters; without it
// the bar mark would fuse with the next note. The last g#4 enters just as Esus4 resolves to E,
// whose third it is. Over the suspended chord it would rub against the a, so tune and chords must
// change together.
const char *intro_theme =
    "e5:1.5 d5:0.5 c5:1 b4:1 | a4:2 c5:1 e5:1 | g5:1.5 f5:0.5 e5:1 d5:1 | d5:3 r:1 | "
    "e5:1.5 d5:0.5 c5:1 e5:1 | a5:2 g5:1 e5:1 | f5:1.5 e5:0.5 d5:1 c5:1 | b4:2 g#4:2";
// The same theme turned to A major for the finale.
const char *major_theme_chords = "A:4 F#m7 D E | A F#m7 Bm7 Esus4:2 E:2";
// Not a plain transposition: bars 3 and 4 follow D and E instead of C and G, so the tune differs
// there and is written out in full.
const char *major_theme =
    "e5:1.5 d5:0.5 c#5:1 b4:1 | a4:2 c#5:1 e5:1 | f#5:1.5 e5:0.5 d5:1 a4:1 | b4:3 r:1 | "
    "e5:1.5 d5:0.5 c#5:1 e5:1 | a5:2 g#5:1 e5:1 | f#5:1.5 e5:0.5 d5:1 c#5:1 | b4:2 g#4:2";

// --- the group tracks' melodies, some recalled by the finale ------------------

const char *first_light_chords =
    "C:4 Am7 Fmaj7 G6 | C Em7 Fmaj7 Gsus4:2 G:2 | Am7:4 Em7 Fmaj7 C/E | Dm7 G6 Fmaj7 Gsus4:2 G:2";
// Sixteen bars, 64 beats, the same as its chord line. The two are placed separately from the same
// start beat, so a change of length in one must be made in the other.
const char *first_light =
    "e5:1 g5:1 c6:1.5 b5:0.5 | a5:2 g5:1 e5:1 | f5:1 a5:1 c6:1 e6:1 | d6:3 r:1 | "
    "e5:1 g5:1 c6:1.5 d6:0.5 | e6:2 d6:1 b5:1 | c6:1.5 a5:0.5 g5:1 f5:1 | g5:3 r:1 | "
    "c6:1 b5:1 a5:1 e5:1 | g5:2 b5:2 | a5:1 c6:1 f6:1.5 e6:0.5 | e6:2 g5:2 | "
    "f5:1 a5:1 d6:1 c6:1 | b5:2 e6:1 d6:1 | c6:1.5 a5:0.5 g5:1 e5:1 | d5:2 r:2";

// A token without a length takes the one before it, so ":4" has to return after each half-bar
// pair. Without it on the first Bbmaj7, seven chords would shrink to two beats and the line would
// lose 14 beats.
const char *moving_water_chords =
    "Dm9:4 Em7 Fmaj7 G6 | Dm9 Em7 Fmaj7 Asus4:2 A:2 | "
    "Bbmaj7:4 F/A Gm7 C | Bbmaj7 Am7 Gm7 Asus4:2 A:2";
// The c# at the end of bars 8 and 16 is the third of the A chord, which pulls back to the D minor
// of the opening and makes the loop join smoothly.
const char *moving_water =
    "a5:1.5 f5:0.5 e5:1 d5:1 | e5:1 g5:1 b5:2 | a5:1.5 g5:0.5 f5:1 e5:1 | d5:3 r:1 | "
    "a5:1.5 c6:0.5 d6:1 a5:1 | b5:1 g5:1 e5:2 | f5:1 a5:1 c6:1 e6:1 | d6:2 c#6:2 | "
    "d6:1.5 c6:0.5 a5:1 f5:1 | c6:2 a5:2 | bb5:1 a5:1 g5:1 d5:1 | e5:2 g5:2 | "
    "f5:1 a5:1 d6:1.5 c6:0.5 | c6:2 e5:2 | d5:1 f5:1 bb5:1 a5:1 | a5:2 c#5:2";

// G/F keeps F in the bass while the harmony above moves, so the first two bars stand on one bass
// note. The closing C7 leads back to Fmaj7.
const char *lanterns_chords =
    "Fmaj7:4 G/F Em7 Am7 | Dm9 G6 Cmaj7 C7sus4:2 C7:2 | "
    "Bbmaj7:4 Am7 Gm7 C7sus4 | Fmaj7 G/F Em7 C7sus4:2 C7:2";
const char *lanterns =
    "c6:1 a5:1 e5:1 g5:1 | b5:2 a5:1 g5:1 | g5:1.5 e5:0.5 b4:2 | c5:1 e5:1 a5:2 | "
    "f5:1 a5:1 c6:1 e6:1 | d6:1.5 b5:0.5 g5:2 | e5:1 g5:1 b5:1 c6:1 | bb5:2 g5:2 | "
    "a5:1.5 f5:0.5 d5:2 | e5:1 g5:1 c6:2 | bb5:1 a5:1 g5:1 f5:1 | g5:3 r:1 | "
    "a5:1 c6:1 e6:1.5 d6:0.5 | d6:2 b5:2 | g5:1 e5:1 d5:1 e5:1 | c5:2 bb4:1 e5:1";

// D/F# lets the bass step down G, F#, E into bar 5. With low = 28 those are keys 31, 30 and 28.
const char *deep_current_chords =
    "Em9:4 Cmaj7 G6 D/F# | Em9 Cmaj7 Am7 Bsus4:2 B:2 | "
    "Cmaj7:4 D6 Bm7 Em7 | Am9 D Cmaj7 Bsus4:2 B7:2";
// d#5 in bar 8 belongs to the B major chord alone; the other bars use d natural.
const char *deep_current =
    "b4:1.5 d5:0.5 e5:1 f#5:1 | g5:2 e5:1 b4:1 | d5:1 e5:1 g5:1 a5:1 | f#5:3 r:1 | "
    "b5:1.5 a5:0.5 g5:1 f#5:1 | e5:2 g5:1 b5:1 | c6:1.5 b5:0.5 a5:1 e5:1 | f#5:2 d#5:2 | "
    "e5:1 g5:1 b5:1.5 a5:0.5 | a5:2 f#5:2 | d5:1 f#5:1 a5:1 b5:1 | g5:3 r:1 | "
    "c6:1 b5:1 a5:1 e5:1 | f#5:1.5 e5:0.5 d5:2 | e5:1 g5:1 b5:1 c6:1 | b5:2 a5:1 f#5:1";

// This section and the next are kept as separate eight-bar texts so that they can be ordered
// freely: group 5 plays a, b, a, while the finale uses only b.
const char *last_gates_a_chords = "Bm9:4 Gmaj7 D A | Bm7 Gmaj7 Em7 F#sus4:2 F#:2";
const char *last_gates_a =
    "f#5:1.5 e5:0.5 d5:1 c#5:1 | b4:1 d5:1 f#5:1 a5:1 | a5:1.5 g5:0.5 f#5:1 e5:1 | e5:3 r:1 | "
    "f#5:1 b5:1 d6:1.5 c#6:0.5 | b5:2 a5:1 f#5:1 | g5:1.5 f#5:0.5 e5:1 d5:1 | c#5:2 a#4:2";
const char *last_gates_b_chords = "Gmaj7:4 A6 F#m7 Bm7 | Em9 A Dmaj9 Gmaj7:2 A:2";
const char *last_gates_b =
    "d5:1 f#5:1 b5:1.5 a5:0.5 | a5:2 e5:1 f#5:1 | a5:1 c#6:1 e6:1 c#6:1 | d6:3 r:1 | "
    "b5:1.5 a5:0.5 g5:1 f#5:1 | e5:1 a5:1 c#6:1 e6:1 | f#6:2 e6:1 c#6:1 | d6:2 c#6:2";

}  // namespace

// Each section builds its chords once and derives pad, harp and bass from them, so the
// accompaniment stays in agreement. Bar numbers are absolute: inserting a section means moving
// each later one, the end and the slow-down.
piece compose_intro()
{
    piece p;
    p.file = "muz1.kes";
    p.bpm = 66.0;
    p.beats = bar(29);
    // The tempo falls from 66 at beat 96 to 46.2 at beat 112, passing 56.1 halfway.
    p.ritardando_from = bar(25);
    p.ritardando_to = 0.7;

    part harp = instrument(gm::harp, 81, half_left, 80);
    part warm = instrument(gm::warm_pad, 61, centre, 70);
    part piano = instrument(gm::piano, 120, half_right, 60);
    part celesta = instrument(gm::celesta, 82, right, 80);
    part bass = instrument(gm::fretless_bass, 67, centre, 40);
    part flute = instrument(gm::flute, 54, half_left, 80);
    part strings = instrument(gm::slow_strings, 48, left, 70);

    // Bars 1-4: the night opens on a pad and a slow harp.
    auto opening = chords("Am9:4 Fmaj7 Dm9 Esus4:2 E:2", bar(1));
    play(warm, pad(opening, 52, 72, 4, 48), 1);
    // Each note rings for three beats or until its chord ends. In a four-beat chord the first
    // stops at beat 3, while those from beat 1 onward all end with the chord.
    play(harp, arpeggio(opening, rising_falling, 0.5, 45, 3.0, 52), 2);

    // Bars 5-12: the theme on the piano.
    auto theme = chords(intro_theme_chords, bar(5));
    play(warm, pad(theme, 52, 72, 4, 44), 3);
    play(harp, arpeggio(theme, slow_rise, 1.0, 45, 4.0, 50), 4);
    play(piano, melody(intro_theme, bar(5), 78), 5);

    // Bars 13-20: again, carried by strings and bass, the celesta above.
    auto again = chords(intro_theme_chords, bar(13));
    play(strings, pad(again, 50, 70, 4, 58), 6, 0.0);
    play(bass, bass_line(again, held_bass, 33, 70), 7);
    play(harp, arpeggio(again, rising_falling, 0.5, 45, 3.0, 54), 8);
    play(piano, melody(intro_theme, bar(13), 80), 9);
    // The celesta doubles the piano at velocity 48 against 80, with tighter timing, so it colours
    // the tune instead of competing with it.
    play(celesta, melody(intro_theme, bar(13), 48), 10, 0.01);

    // Bars 21-24: the bridge lifts to the relative major on the flute.
    auto bridge = chords("Fmaj7:4 G6 Em7 Am9", bar(21));
    play(strings, pad(bridge, 50, 70, 4, 62), 11, 0.0);
    play(bass, bass_line(bridge, bass_and_fifth, 33, 70), 12);
    play(harp, arpeggio(bridge, rising_falling, 0.5, 45, 3.0, 56), 13);
    play(flute, melody("c6:2 b5:1 a5:1 | b5:2 d6:2 | g5:3 e5:1 | a5:4", bar(21), 80), 14);

    // Bars 25-29: the coda slows and settles on A.
    auto coda = chords("Fmaj7:4 Dm9 Esus4:2 E:2 Am9:8", bar(25));
    play(warm, pad(coda, 52, 72, 4, 46), 15);
    play(strings, pad(coda, 50, 70, 4, 52), 16, 0.0);
    // The closing Am9 lasts eight beats and held_bass only four, hence a rhythm of its own here.
    play(bass, bass_line(coda, {{0.0, 8.0, 0}}, 33, 64), 17);
    play(harp, arpeggio(coda, slow_rise, 1.0, 45, 6.0, 48), 18);
    play(piano, melody("c5:1.5 a4:0.5 c5:1 f5:1 | e5:2 d5:2 | b4:2 g#4:2 | a4:8", bar(25), 70), 19);

    // The braces copy the parts, so every play call has to come before this line; notes added
    // later would not reach the piece.
    p.parts = {harp, warm, piano, celesta, bass, flute, strings};
    return p;
}

piece compose_group_1()
{
    piece p;
    p.file = "muz2.kes";
    p.bpm = 72.0;
    // The loop point must equal the length of the tune and chords: 16 bars, 64 beats, about 53
    // seconds at 72 bpm.
    p.beats = bar(17);
    p.loops = true;

    part box = instrument(gm::music_box, 84, half_right, 80);
    part warm = instrument(gm::warm_pad, 49, centre, 70);
    part harp = instrument(gm::harp, 77, half_left, 80);

    auto cs = chords(first_light_chords, bar(1));
    play(box, melody(first_light, bar(1), 72), 21);
    play(warm, pad(cs, 52, 72, 4, 50), 22);
    play(harp, arpeggio(cs, open_fifths, 1.0, 40, 2.0, 50), 23);

    p.parts = {box, warm, harp};
    return p;
}

piece compose_group_2()
{
    piece p;
    p.file = "muz3.kes";
    p.bpm = 76.0;
    p.beats = bar(17);
    p.loops = true;

    part flute = instrument(gm::flute, 90, half_right, 75);
    part harp = instrument(gm::harp, 107, half_left, 80);
    part strings = instrument(gm::slow_strings, 70, left, 70);
    part bass = instrument(gm::fretless_bass, 110, centre, 40);

    auto cs = chords(moving_water_chords, bar(1));
    play(flute, melody(moving_water, bar(1), 76), 31);
    // The limit of two beats, shorter than the intro's three, keeps the faster harp from blurring.
    play(harp, arpeggio(cs, rising_falling, 0.5, 45, 2.0, 54), 32);
    play(strings, pad(cs, 50, 70, 4, 56), 33, 0.0);
    play(bass, bass_line(cs, held_bass, 33, 66), 34);

    p.parts = {flute, harp, strings, bass};
    return p;
}

piece compose_group_3()
{
    piece p;
    p.file = "muz4.kes";
    p.bpm = 80.0;
    p.beats = bar(17);
    p.loops = true;

    part vibes = instrument(gm::vibraphone, 127, half_right, 70);
    part keys = instrument(gm::electric_piano, 48, half_left, 60);
    part bass = instrument(gm::fretless_bass, 59, centre, 35);
    part warm = instrument(gm::warm_pad, 62, centre, 70);
    part kit = drums(80, 50);

    auto cs = chords(lanterns_chords, bar(1));
    play(vibes, melody(lanterns, bar(1), 80), 41);
    // The voicings are made as held notes first and then struck again, so a four-beat note becomes
    // three. In a two-beat chord the hit at 2.5 falls outside the note.
    play(keys, in_rhythm(pad(cs, 53, 74, 4, 60), {{0.0, 1.5}, {1.5, 1.0}, {2.5, 1.5}}), 42);
    play(bass, bass_line(cs, bass_and_fifth, 29, 74), 43);
    play(warm, pad(cs, 55, 76, 3, 44), 44);
    play(kit, drum_pattern("xxxxxxxx", drum::shaker, 0.5, bar(1), bar(17), 34), 45, 0.01, 4);
    // One character per beat puts the stick on the fourth beat of each bar. The strings in these
    // drum calls all span four beats, so their repeats stay aligned with the bars.
    play(kit, drum_pattern("...x", drum::side_stick, 1.0, bar(1), bar(17), 46), 46, 0.01, 4);

    p.parts = {vibes, keys, bass, warm, kit};
    return p;
}

piece compose_group_4()
{
    piece p;
    p.file = "muz5.kes";
    p.bpm = 84.0;
    p.beats = bar(17);
    p.loops = true;

    part clarinet = instrument(gm::clarinet, 64, half_right, 65);
    part piano = instrument(gm::piano, 97, half_left, 55);
    part strings = instrument(gm::strings, 73, left, 70);
    part cello = instrument(gm::cello, 62, right, 60);
    part bass = instrument(gm::acoustic_bass, 82, centre, 30);
    part kit = drums(124, 45);

    auto cs = chords(deep_current_chords, bar(1));
    play(clarinet, melody(deep_current, bar(1), 78), 51);
    // Notes last one beat but start every half beat, so about two sound at once and the figure
    // stays clear.
    play(piano, arpeggio(cs, wave, 0.5, 52, 1.0, 58), 52);
    play(strings, pad(cs, 55, 76, 4, 50), 53, 0.0);
    // A pad of one voice serves as a cello line: a single chord tone between keys 45 and 60,
    // moving as little as possible from chord to chord.
    play(cello, pad(cs, 45, 60, 1, 62), 54, 0.0);
    play(bass, bass_line(cs, walking_bass, 28, 72), 55);
    play(kit, drum_pattern("xxxx", drum::ride, 1.0, bar(1), bar(17), 36), 56, 0.01, 4);
    play(kit, drum_pattern("x.x.", drum::kick, 1.0, bar(1), bar(17), 48), 57, 0.0, 3);
    play(kit, drum_pattern("...x", drum::side_stick, 1.0, bar(1), bar(17), 34), 58, 0.01, 4);

    p.parts = {clarinet, piano, strings, cello, bass, kit};
    return p;
}

piece compose_group_5()
{
    piece p;
    p.file = "muz6.kes";
    p.bpm = 90.0;
    // Three sections of eight bars, 96 beats, which is 64 seconds at 90 bpm.
    p.beats = bar(25);
    p.loops = true;

    part flute = instrument(gm::flute, 70, half_right, 70);
    part oboe = instrument(gm::oboe, 75, right, 70);
    part piano = instrument(gm::piano, 93, half_left, 55);
    part strings = instrument(gm::strings, 76, left, 70);
    part choir = instrument(gm::choir, 74, centre, 85);
    part bass = instrument(gm::fretless_bass, 67, centre, 35);
    part kit = drums(113, 45);

    auto a = chords(last_gates_a_chords, bar(1));
    auto b = chords(last_gates_b_chords, bar(9));
    auto a2 = chords(last_gates_a_chords, bar(17));
    // Joining the sections into one list lets the pads choose each voicing from the one before,
    // even across the section borders at bars 9 and 17. The order must stay chronological.
    std::vector<chord> all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), a2.begin(), a2.end());

    play(flute, melody(last_gates_a, bar(1), 78), 61);
    play(flute, melody(last_gates_b, bar(9), 82), 62);
    play(oboe, melody(last_gates_b, bar(9), 60), 63, 0.02);
    play(flute, melody(last_gates_a, bar(17), 84), 64);
    // The flute's tune an octave lower, with no delay. It shares a part with the string pad, so
    // channel volume cannot separate them; only velocity does, 60 against 50.
    play(strings, shifted(melody(last_gates_a, bar(17), 60), 0.0, -12), 65, 0.0);
    play(piano, arpeggio(all, rising_falling, 0.5, 47, 1.5, 58), 66);
    play(strings, pad(all, 54, 74, 4, 50), 67, 0.0);
    play(choir, pad(all, 55, 72, 3, 46), 68, 0.0);
    play(bass, bass_line(all, walking_bass, 28, 74), 69);
    play(kit, drum_pattern("xxxxxxxx", drum::shaker, 0.5, bar(1), bar(25), 28), 70, 0.01, 4);
    // Half-beat steps put the kick at 0, 1.5 and 3 beats into the bar, and the stick below at 1
    // and 3. Both wait until bar 9, so the first section has only the shaker.
    play(kit, drum_pattern("x..x..x.", drum::kick, 0.5, bar(9), bar(25), 46), 71, 0.0, 3);
    play(kit, drum_pattern("..x...x.", drum::side_stick, 0.5, bar(9), bar(25), 36), 72, 0.01, 4);

    p.parts = {flute, oboe, piano, strings, choir, bass, kit};
    return p;
}

piece compose_finale()
{
    piece p;
    p.file = "muz7.kes";
    p.bpm = 72.0;
    p.beats = bar(49);
    // The tempo falls from 72 at beat 176 to 46.8 at beat 192, where the final A begins.
    p.ritardando_from = bar(45);
    p.ritardando_to = 0.65;

    part piano = instrument(gm::piano, 127, half_right, 65);
    part harp = instrument(gm::harp, 86, half_left, 80);
    part strings = instrument(gm::slow_strings, 54, left, 75);
    part celesta = instrument(gm::celesta, 98, right, 80);
    part flute = instrument(gm::flute, 66, half_left, 75);
    part oboe = instrument(gm::oboe, 69, right, 70);
    part choir = instrument(gm::choir, 59, centre, 85);
    part horn = instrument(gm::french_horn, 62, half_left, 75);
    part cello = instrument(gm::cello, 62, right, 60);
    part bass = instrument(gm::fretless_bass, 80, centre, 40);
    part warm = instrument(gm::warm_pad, 68, centre, 70);

    // Bars 1-8: the intro's theme on the piano.
    auto theme = chords(intro_theme_chords, bar(1));
    play(warm, pad(theme, 52, 72, 4, 46), 83);
    play(harp, arpeggio(theme, slow_rise, 1.0, 45, 4.0, 50), 84);
    play(piano, melody(intro_theme, bar(1), 86), 85);
    play(bass, bass_line(theme, held_bass, 33, 64), 86);

    // Bars 9-16: the first levels' tune on the flute, in C.
    auto light = chords(first_light_chords, bar(9));
    play(flute, melody(first_light, bar(9), 74), 87);
    play(strings, pad(light, 52, 72, 4, 50), 88, 0.0);
    play(harp, arpeggio(light, open_fifths, 1.0, 40, 2.0, 50), 89);
    play(bass, bass_line(light, held_bass, 33, 62), 90);

    // Bars 17-24: the flowing tune of the second group on the oboe.
    auto water = chords(moving_water_chords, bar(17));
    play(oboe, melody(moving_water, bar(17), 74), 91);
    play(harp, arpeggio(water, rising_falling, 0.5, 45, 2.0, 52), 92);
    play(strings, pad(water, 50, 70, 4, 54), 93, 0.0);
    play(cello, pad(water, 45, 60, 1, 58), 94, 0.0);
    play(bass, bass_line(water, held_bass, 33, 64), 95);

    // Bars 25-32: the last gates open: strings and choir, the horn below.
    auto gates = chords(last_gates_b_chords, bar(25));
    // The second time round it leans on E, to lead home to A.
    auto gates2 = chords("Gmaj7:4 A6 F#m7 Bm7 | Em9 A Dmaj9 Gmaj7:2 E:2", bar(29));
    play(flute, melody(last_gates_b, bar(25), 80), 96);
    play(strings, pad(gates, 54, 74, 4, 58), 97, 0.0);
    play(choir, pad(gates, 55, 72, 3, 50), 98, 0.0);
    play(piano, arpeggio(gates, rising_falling, 0.5, 47, 1.5, 56), 99);
    play(bass, bass_line(gates, bass_and_fifth, 28, 68), 100);
    // Velocity 100 lifts the tune above the pad at 58 on the same strings part.
    play(strings, melody(last_gates_b, bar(29), 100), 101, 0.0);
    play(horn, pad(gates2, 50, 64, 2, 56), 102, 0.0);
    play(choir, pad(gates2, 55, 72, 3, 54), 103, 0.0);
    play(harp, arpeggio(gates2, rising_falling, 0.5, 47, 1.5, 56), 104);
    play(bass, bass_line(gates2, bass_and_fifth, 28, 70), 105);
    play(warm, pad(gates2, 52, 72, 4, 44), 106);

    // Bars 33-40: the intro's theme comes home in A major.
    auto home = chords(major_theme_chords, bar(33));
    // Piano and celesta double the tune as in the intro, again with the celesta at about half the
    // velocity.
    play(piano, melody(major_theme, bar(33), 90), 107);
    play(celesta, melody(major_theme, bar(33), 46), 108, 0.01);
    play(strings, pad(home, 50, 72, 4, 58), 109, 0.0);
    play(choir, pad(home, 55, 72, 3, 44), 110, 0.0);
    play(harp, arpeggio(home, rising_falling, 0.5, 45, 3.0, 54), 111);
    play(cello, pad(home, 45, 60, 1, 60), 112, 0.0);
    play(bass, bass_line(home, bass_and_fifth, 33, 70), 113);

    // Bars 41-49: the coda slows to a last, long A.
    auto coda = chords("Dmaj9:4 E6 F#m9 Dmaj7 | Esus4:2 E:2 A:4 Dmaj7 Esus4:2 E:2 | A:4", bar(41));
    // The strings hold that A on, quietly, under the closing bars, whose
    // fade is the music's own ending.
    auto coda_held = chords("Dmaj9:4 E6 F#m9 Dmaj7 | Esus4:2 E:2 A:4 Dmaj7 Esus4:2 E:2 | A:14", bar(41));
    // coda_held matches coda up to the final A, which lasts 14 beats instead of 4, from beat 192
    // to 206. A change to the coda's harmony has to be made in both strings.
    play(strings, pad(coda_held, 50, 72, 4, 54), 114, 0.0);
    play(warm, pad(coda, 52, 72, 4, 44), 115);
    play(horn, pad(coda, 50, 64, 2, 48), 116, 0.0);
    play(harp, arpeggio(coda, slow_rise, 1.0, 45, 6.0, 48), 117);
    play(bass, bass_line(coda, held_bass, 33, 62), 118);
    // Nine bars of melody, one for each bar of the coda's chords; g#4 again waits for E to follow
    // Esus4.
    play(piano,
         melody("a5:2 f#5:1 e5:1 | e5:2 g#5:2 | a5:1.5 g#5:0.5 f#5:1 c#5:1 | d5:2 e5:2 | "
                "b4:2 g#4:2 | a4:4 | f#4:2 a4:1 c#5:1 | b4:2 g#4:2 | a4:4",
                bar(41), 72),
         119);

    p.parts = {piano, harp, strings, celesta, flute, oboe, choir, horn, cello, bass, warm};
    return p;
}
