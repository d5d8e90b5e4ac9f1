// Writes every sound the game plays as a 16-bit mono WAV file into the folder
// given as the only argument. Each sound is a short recipe over Dsp.h.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

using namespace synth;

namespace {

// The rate of every recipe except Background, which picks its own; WriteWav takes the rate from
// the buffer, so the two can differ.
constexpr int kRate = 44100;

// --- instruments -----------------------------------------------------------

// Glassy ping: harmonic FM whose brightness dies away quickly.
Voice Ping(double hz, double decay = 0.35, double gain = 1) {
    Voice v;
    v.freq = hz;
    // A modulator at twice the carrier puts the sidebands on odd harmonics, so the tone stays in
    // tune.
    v.fmRatio = 2.0;
    v.fmIndex = 1.6;
    v.fmIndexEnd = 0.05;
    // Tied to the note's decay, so a longer ping also keeps its brightness longer in proportion.
    v.fmDecay = decay * 0.3;
    v.env = {0.002, decay, 0.0, 0.05};
    v.gain = gain;
    return v;
}

// Metallic bell: inharmonic modulator gives the coin-like shimmer.
Voice Bell(double hz, double decay = 0.5, double gain = 1) {
    Voice v;
    v.freq = hz;
    v.partials = {1.0, 0.0, 0.15};
    // Sidebands fall between the harmonics: a 1760 Hz bell is modulated at about 2482 Hz.
    v.fmRatio = 1.41;
    v.fmIndex = 2.2;
    v.fmIndexEnd = 0.2;
    // Adsr::At decays with a time constant of d / 4, so brightness and loudness fade at the same
    // pace.
    v.fmDecay = decay * 0.25;
    v.env = {0.002, decay, 0.0, 0.06};
    v.gain = gain;
    return v;
}

// Soft electric piano for arpeggios.
Voice Keys(double hz, double decay = 0.8, double gain = 1) {
    Voice v;
    v.freq = hz;
    v.partials = {1.0, 0.18};
    v.fmRatio = 1.0;
    v.fmIndex = 1.3;
    v.fmIndexEnd = 0.15;
    v.fmDecay = 0.25;
    // The sustain of 0.15 leaves a held key faintly sounding, and the long release lets
    // neighbouring notes overlap.
    v.env = {0.004, decay, 0.15, 0.25};
    v.gain = gain;
    return v;
}

// Plucked, slightly square tone for blips.
Voice Blip(double hz, double decay = 0.08, double gain = 1) {
    Voice v;
    v.freq = hz;
    // Only harmonics 1, 3, 5 and 7 sound, as in a square wave, but the upper ones are weaker than
    // a true square's.
    v.partials = {1.0, 0.0, 0.3, 0.0, 0.15, 0.0, 0.07};
    v.env = {0.002, decay, 0.0, 0.02};
    v.gain = gain;
    return v;
}

// Warm brass-like chord tone with a slow vibrato.
Voice Horn(double hz, double gain = 1) {
    Voice v;
    v.freq = hz;
    v.partials = {1.0, 0.55, 0.35, 0.2, 0.1, 0.05};
    v.vibRate = 5.5;
    v.vibDepth = 0.12;
    v.vibDelay = 0.15;
    // Six cents at C5 (523 Hz) is about 1.8 Hz, heard as a slow beating between the two copies.
    v.detuneCents = 6;
    v.env = {0.03, 0.4, 0.6, 0.35};
    v.gain = gain;
    return v;
}

// Band-passed noise whose centre moves from one frequency to the other over the hold and release
// together, so the hold passed to Play sets the speed of the sweep. Callers may replace the
// envelope afterwards.
NoiseVoice Swoosh(double from, double to, double attack, double gain) {
    NoiseVoice n;
    n.cutoff = from;
    n.cutoffEnd = to;
    n.q = 1.2;
    n.env = {attack, 0.6, 0.3, 0.15};
    n.gain = gain;
    return n;
}

// A burst of noise at a fixed centre, as cutoffEnd stays 0. With a sustain of zero, decay sets its
// length if the hold is long enough.
NoiseVoice Tick(double hz, double decay, double gain) {
    NoiseVoice n;
    n.cutoff = hz;
    n.q = 1.5;
    n.env = {0.0005, decay, 0.0, 0.005};
    n.gain = gain;
    return n;
}

// Converts a note name to hertz, without checking it: the letter must be a capital A to G and the
// octave one digit. Octaves change at C, which is why A and B are 9 and 11 in the table. "F#4"
// gives 5 + 1 + 12 * 5 = 66, about 370 Hz, and "A4" gives 69, exactly 440 Hz.
double Note(const char* name) {
    // "C5", "F#4", "Bb3": letter, optional accidental, octave.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int n = base[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') ++n, ++i;
    if (name[i] == 'b') --n, ++i;
    int octave = name[i] - '0';
    return MidiHz(12 * (octave + 1) + n);
}

// Notes start step seconds apart and ring for hold, so they overlap when hold is longer. The make
// callback turns each pitch into an instrument voice.
void Arpeggio(Buffer& b, double t0, double step, std::initializer_list<const char*> notes,
              const std::function<Voice(double)>& make, double hold) {
    double t = t0;
    for (const char* n : notes) {
        Play(b, t, hold, make(Note(n)));
        t += step;
    }
}

// Scatters count pings over span, drawing time, pitch and loudness from a generator seeded by the
// caller, so a given seed repeats the same pattern.
void Sparkles(Buffer& b, double t0, double span, int count, double lowHz, double highHz, double gain, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Each ping falls at random inside its own slot, which avoids clumps and gaps. With span
        // 0.4 and count 5 the slots are 0.08 s, so the third starts 0.16 to 0.24 s after t0.
        double t = t0 + span * i / count + rng.Uniform(0, span / count);
        // The random exponent spreads pitches evenly by octave rather than by hertz: 0.5 between
        // 2500 and 5000 gives about 3536 Hz.
        double hz = lowHz * std::pow(highHz / lowHz, rng.Uniform(0, 1));
        Play(b, t, 0.2, Ping(hz, 0.18, gain * rng.Uniform(0.5, 1.0)));
    }
}

// --- interface sounds ------------------------------------------------------

Buffer Button() {
    // The blip ends at 0.14 s; the rest of the buffer is for the reverb tail, which stops at the
    // buffer's end.
    Buffer b(kRate, 0.25);
    Voice v = Blip(700, 0.1);
    v.partials = {1.0, 0.25, 0.08};
    v.freqEnd = 520;
    v.glide = 0.03;
    Play(b, 0, 0.12, v);
    Play(b, 0, 0.01, [] { NoiseVoice n = Tick(3000, 0.008, 0.25); return n; }());
    Reverb(b, 0.12, 0.6);
    return b;
}

// Two taps 45 ms apart, the second higher. There is no reverb, so the short buffer holds all of
// it.
Buffer SettingClick() {
    Buffer b(kRate, 0.18);
    Voice lo = Blip(320, 0.05, 0.6);
    lo.partials = {1.0, 0.2};
    Play(b, 0, 0.06, lo);
    Voice t1 = Ping(1800, 0.04, 0.6);
    Play(b, 0, 0.05, t1);
    Play(b, 0.045, 0.06, Ping(2400, 0.05, 0.7));
    return b;
}

// A higher, shorter relative of Button, left without reverb.
Buffer ClickButton() {
    Buffer b(kRate, 0.16);
    Voice v = Blip(880, 0.07);
    v.partials = {1.0, 0.5, 0.2};
    v.freqEnd = 760;
    v.glide = 0.02;
    Play(b, 0, 0.08, v);
    Play(b, 0, 0.01, Tick(4000, 0.006, 0.3));
    return b;
}

// A noise sweep and a tone rising one octave lead into two pings a fifth apart. The pings enter at
// 0.22 and 0.26 s, just as the tone's hold ends at 0.25 s.
Buffer OpenPanel() {
    Buffer b(kRate, 0.95);
    Play(b, 0, 0.3, [] {
        NoiseVoice n = Swoosh(400, 3200, 0.15, 0.5);
        n.env.r = 0.2;
        return n;
    }());
    Voice rise = Blip(330, 0.5, 0.5);
    rise.partials = {1.0, 0.2};
    rise.freqEnd = 660;
    rise.glide = 0.08;
    rise.env = {0.05, 0.3, 0.6, 0.15};
    Play(b, 0, 0.25, rise);
    Play(b, 0.22, 0.3, Ping(Note("E6"), 0.45, 0.45));
    Play(b, 0.26, 0.3, Ping(Note("B6"), 0.4, 0.35));
    Reverb(b, 0.25);
    return b;
}

Buffer ItemClick() {
    Buffer b(kRate, 0.08);
    Voice v = Blip(1300, 0.035);
    v.partials = {1.0, 0.2};
    v.freqEnd = 1000;
    v.glide = 0.01;
    Play(b, 0, 0.04, v);
    Play(b, 0, 0.004, Tick(5000, 0.002, 0.2));
    return b;
}

// A tile pop: a quick upward "bloop" with a tiny burst of air.
Buffer TilePop() {
    Buffer b(kRate, 0.16);
    Voice v;
    v.freq = 480;
    // The end pitch is above the start, so the glide goes up; the short time constant covers most
    // of it before the decay has faded the tone.
    v.freqEnd = 1150;
    v.glide = 0.025;
    v.partials = {1.0, 0.15};
    v.env = {0.001, 0.09, 0.0, 0.02};
    Play(b, 0, 0.1, v);
    Play(b, 0, 0.012, Tick(1500, 0.01, 0.35));
    Reverb(b, 0.1, 0.5);
    return b;
}

Buffer StarsAppear() {
    Buffer b(kRate, 1.3);
    const char* scale[] = {"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7"};
    Rng rng(7);
    for (int i = 0; i < 14; ++i) {
        double t = i * 0.05 + rng.Uniform(0, 0.02);
        // Integer division climbs the scale with some notes repeated: i = 0 to 13 picks 0, 0, 1,
        // 2, 2, 3, 4, 5, 5, 6, 7, 7, 8 and then 9, which wraps to 0, so the last ping is C6 again.
        // The modulo keeps that last index inside the array.
        double hz = Note(scale[(i * 5 / 7) % 9]);
        Play(b, t, 0.25, Ping(hz, 0.28, rng.Uniform(0.45, 0.8)));
    }
    Play(b, 0, 0.5, Swoosh(2000, 6000, 0.2, 0.12));
    Reverb(b, 0.3, 0.8);
    return b;
}

// --- coins and rewards -------------------------------------------------------

Buffer Coin1() {
    Buffer b(kRate, 0.42);
    Voice a = Blip(Note("B5"), 0.06, 0.8);
    a.partials = {1.0, 0.5, 0.25, 0.12};
    Play(b, 0, 0.06, a);
    // Copying the first tone keeps its partials and gain; just pitch and envelope differ, for a
    // short B5 followed by a ringing E6.
    Voice c = a;
    c.freq = Note("E6");
    c.env = {0.002, 0.28, 0.0, 0.05};
    Play(b, 0.065, 0.3, c);
    Reverb(b, 0.12);
    return b;
}

// Two bells a fifth apart; the second starts while the first still rings.
Buffer Coin() {
    Buffer b(kRate, 0.75);
    Play(b, 0, 0.4, Bell(Note("A6"), 0.35, 0.8));
    Play(b, 0.07, 0.55, Bell(Note("E7"), 0.5, 0.7));
    Reverb(b, 0.2);
    return b;
}

Buffer GetCoins() {
    Buffer b(kRate, 1.1);
    Rng rng(11);
    const char* notes[] = {"A6", "C7", "E7", "B6", "D7", "G7"};
    // The random delay is at most 15 ms against steps of 60 ms, so the bells keep their order.
    for (int i = 0; i < 6; ++i) Play(b, i * 0.06 + rng.Uniform(0, 0.015), 0.4, Bell(Note(notes[i]), 0.4, rng.Uniform(0.5, 0.8)));
    Reverb(b, 0.25);
    return b;
}

Buffer GetReward() {
    Buffer b(kRate, 1.1);
    Arpeggio(b, 0, 0.07, {"G5", "B5", "D6", "G6"}, [](double hz) { return Ping(hz, 0.5, 0.7); }, 0.5);
    // Four notes at 0.07 s steps make 0.28 s the next step of the run, where the bell lands.
    Play(b, 0.28, 0.6, Bell(Note("B6"), 0.6, 0.5));
    Sparkles(b, 0.3, 0.4, 5, 2500, 5000, 0.25, 3);
    Reverb(b, 0.25);
    return b;
}

Buffer WheelItem() {
    Buffer b(kRate, 0.06);
    Voice v = Blip(1100, 0.025, 0.6);
    v.partials = {1.0, 0.3};
    Play(b, 0, 0.03, v);
    Play(b, 0, 0.01, Tick(2500, 0.01, 0.6));
    return b;
}

// Three bells, down from E6 to C6 and then up to G6 after a longer gap.
Buffer RedComing() {
    Buffer b(kRate, 1.3);
    Play(b, 0.0, 0.35, Bell(Note("E6"), 0.45, 0.8));
    Play(b, 0.18, 0.35, Bell(Note("C6"), 0.45, 0.7));
    Play(b, 0.45, 0.5, Bell(Note("G6"), 0.6, 0.8));
    Reverb(b, 0.25);
    return b;
}

// --- props -----------------------------------------------------------------

Buffer PropsRandom() {
    Buffer b(kRate, 0.85);
    Rng rng(5);
    for (int i = 0; i < 12; ++i) {
        // The exponent stays between 0 and 1, so pitches stay between 500 and 1600 Hz. The sine
        // jumps about from step to step, and the first blip, where it is 0, is about 894 Hz.
        double hz = 500 * std::pow(3.2, 0.5 + 0.5 * std::sin(i * 1.7) * rng.Uniform(0.6, 1.0));
        Play(b, i * 0.04, 0.05, Blip(hz, 0.05, 0.45));
    }
    NoiseVoice n = Swoosh(700, 2600, 0.25, 0.35);
    n.env = {0.25, 0.3, 0.5, 0.2};
    Play(b, 0, 0.4, n);
    Reverb(b, 0.2);
    return b;
}

Buffer PropsChangeColor() {
    Buffer b(kRate, 1.05);
    Voice g;
    g.freq = 400;
    g.freqEnd = 1600;
    // Two octaves take a while at this rate: by the end of the 0.4 s hold the tone has reached
    // about 1450 Hz, still short of freqEnd.
    g.glide = 0.15;
    g.partials = {1.0, 0.3, 0.1};
    g.vibRate = 8;
    g.vibDepth = 0.3;
    g.env = {0.02, 0.4, 0.5, 0.2};
    g.gain = 0.5;
    Play(b, 0, 0.4, g);
    Sparkles(b, 0.3, 0.35, 6, 2000, 4200, 0.35, 9);
    Reverb(b, 0.3, 0.8);
    return b;
}

// --- praise and level end ------------------------------------------------------

Buffer Great() {
    // First of three praise sounds that grow in step: Great runs four notes of C major, Excellent
    // five of D major, Amazing seven of E major at the shortest spacing. Keep that ladder when
    // changing one of them.
    Buffer b(kRate, 1.3);
    Arpeggio(b, 0, 0.08, {"C5", "E5", "G5", "C6"}, [](double hz) { return Keys(hz, 0.6, 0.7); }, 0.5);
    Reverb(b, 0.25);
    return b;
}

Buffer Excellent() {
    Buffer b(kRate, 1.5);
    Arpeggio(b, 0, 0.07, {"D5", "F#5", "A5", "D6", "F#6"}, [](double hz) { return Keys(hz, 0.7, 0.65); }, 0.6);
    Sparkles(b, 0.35, 0.3, 4, 2500, 4500, 0.2, 21);
    Reverb(b, 0.28);
    return b;
}

Buffer Amazing() {
    Buffer b(kRate, 2.1);
    Arpeggio(b, 0, 0.055, {"E5", "G#5", "B5", "E6", "G#6", "B6", "E7"},
             [](double hz) { return Ping(hz, 0.6, 0.55); }, 0.4);
    // The chord enters just after the run's last note, which starts at 6 * 0.055 = 0.33 s.
    for (const char* n : {"E4", "B4", "E5", "G#5"}) Play(b, 0.38, 0.7, Horn(Note(n), 0.3));
    Sparkles(b, 0.4, 0.8, 10, 2500, 6000, 0.22, 33);
    Reverb(b, 0.3, 0.82);
    return b;
}

Buffer End() {
    Buffer b(kRate, 1.4);
    Voice hi = Ping(Note("G5"), 0.8, 0.8);
    hi.fmIndex = 1.0;
    Play(b, 0, 0.6, hi);
    // The copy is taken after fmIndex is lowered, so both notes share the softer tone and only the
    // pitch drops, by a fifth.
    Voice lo = hi;
    lo.freq = Note("C5");
    Play(b, 0.25, 0.8, lo);
    Reverb(b, 0.3);
    return b;
}

Buffer TargetReached() {
    Buffer b(kRate, 1.9);
    Arpeggio(b, 0, 0.09, {"G4", "C5", "E5", "G5"}, [](double hz) { return Keys(hz, 0.5, 0.6); }, 0.3);
    // The horn chord falls on the step after the four-note run, 4 * 0.09 = 0.36 s. Finish scales
    // the sum, so these gains matter only relative to each other.
    for (const char* n : {"C4", "G4", "C5", "E5", "G5", "C6"}) Play(b, 0.36, 0.8, Horn(Note(n), 0.25));
    Sparkles(b, 0.4, 0.9, 10, 2500, 5500, 0.2, 44);
    Reverb(b, 0.3, 0.8);
    return b;
}

Buffer StageClear() {
    Buffer b(kRate, 2.6);
    struct N {
        double t, hold;
        const char* note;
    };
    // Times are in seconds. The notes at 0.85 and 1.15 must stay aligned with the two horn chords
    // below, F major and then C major.
    for (N n : {N{0, 0.12, "C5"}, N{0.15, 0.12, "E5"}, N{0.3, 0.12, "G5"}, N{0.45, 0.35, "C6"},
                N{0.85, 0.12, "A5"}, N{1.0, 0.12, "B5"}, N{1.15, 0.8, "C6"}})
        Play(b, n.t, n.hold, Keys(Note(n.note), 0.9, 0.6));
    for (const char* n : {"F4", "A4", "C5"}) Play(b, 0.85, 0.25, Horn(Note(n), 0.2));
    for (const char* n : {"C4", "G4", "C5", "E5"}) Play(b, 1.15, 0.8, Horn(Note(n), 0.22));
    Sparkles(b, 1.2, 0.9, 10, 2500, 6000, 0.2, 55);
    Reverb(b, 0.3, 0.82);
    return b;
}

Buffer Meteor() {
    Buffer b(kRate, 1.1);
    // Noise and tone fall together for 0.5 s. The thump starts as their hold ends, while their
    // releases are still fading, so there is no gap before the impact; move one time and the
    // others must follow.
    NoiseVoice n = Swoosh(4500, 500, 0.08, 0.6);
    n.env = {0.08, 0.6, 0.4, 0.15};
    Play(b, 0, 0.5, n);
    Voice fall;
    fall.freq = 1800;
    fall.freqEnd = 300;
    fall.glide = 0.2;
    fall.partials = {1.0, 0.2};
    fall.env = {0.03, 0.6, 0.3, 0.1};
    fall.gain = 0.35;
    Play(b, 0, 0.5, fall);
    Voice thump;
    thump.freq = 160;
    thump.freqEnd = 60;
    thump.glide = 0.05;
    thump.env = {0.002, 0.25, 0.0, 0.05};
    thump.gain = 0.8;
    Play(b, 0.5, 0.25, thump);
    Sparkles(b, 0.52, 0.3, 6, 2000, 5000, 0.3, 66);
    Reverb(b, 0.25);
    return b;
}

// --- background loop ---------------------------------------------------------

// Eight bars at 90 BPM over Cmaj7 Am7 Fmaj7 G, C Em7 Fmaj7 G, with a gentle
// melody; the tail after the last bar is wrapped onto the first so it loops.
Buffer Background() {
    // Half the usual rate halves the size of the longest sound. Play then drops harmonics above
    // 0.45 * 22050, about 9.9 kHz.
    const int rate = 22050;
    const double beat = 60.0 / 90.0;
    const double bars = 8, length = bars * 4 * beat;
    // Eight bars last 32 beats, about 21.33 s. The extra 3 s catch the releases, echo and reverb
    // that WrapLoop later folds onto the start.
    Buffer b(rate, length + 3.0);
    const std::vector<std::vector<const char*>> chords = {
        {"C3", "E3", "G3", "B3"}, {"A2", "C3", "E3", "G3"}, {"F2", "A3", "C4", "E4"}, {"G2", "B3", "D4", "G4"},
        {"C3", "E3", "G3", "B3"}, {"E2", "G3", "B3", "D4"}, {"F2", "A3", "C4", "E4"}, {"G2", "B3", "D4", "F4"}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        double t = bar * 4 * beat;
        const auto& c = chords[bar];
        // Pad on the upper chord tones.
        for (size_t i = 1; i < c.size(); ++i) {
            Voice pad;
            pad.freq = Note(c[i]);
            pad.partials = {1.0, 0.35, 0.12, 0.05};
            pad.detuneCents = 7;
            // The pad's release runs 0.7 s into the next bar (2.47 + 0.9 - 2.67), the same as the
            // attack, so one chord fades out while the next fades in.
            pad.env = {0.7, 1.0, 0.8, 0.9};
            pad.gain = 0.11;
            Play(b, t, 4 * beat - 0.2, pad);
        }
        // Bass: root on beats one and three.
        for (int k = 0; k < 2; ++k) {
            Voice bass;
            // The first chord tone belongs to the bass, which is why the pad loop starts at 1.
            bass.freq = Note(c[0]);
            bass.partials = {1.0, 0.4, 0.1};
            bass.env = {0.01, 1.2, 0.35, 0.3};
            bass.gain = 0.32;
            Play(b, t + k * 2 * beat, 2 * beat - 0.1, bass);
        }
        // Arpeggio in eighths, up and down the chord an octave above.
        const int pattern[] = {1, 2, 3, 2, 1, 2, 3, 2};
        for (int k = 0; k < 8; ++k) {
            // The pattern uses indices 1 to 3, so each chord must have four notes. For the first
            // bar this plays E4, G4, B4, G4, twice.
            double hz = Note(c[pattern[k]]) * 2;
            // Even steps fall on the beat and are a little louder.
            double accent = k % 2 == 0 ? 0.14 : 0.1;
            Play(b, t + k * beat / 2, beat / 2, Keys(hz, 0.5, accent));
        }
    }
    // Start and length are counted in beats from the top of the loop; the loop below turns them
    // into seconds. The last note ends at beat 31 of 32, leaving a breath before the repeat.
    struct M {
        double beat, len;
        const char* note;
    };
    const M melody[] = {
        {0, 1.5, "E5"},   {1.5, 0.5, "G5"},  {2, 1, "A5"},     {3, 1, "G5"},     {4, 2, "E5"},
        {6, 1, "C5"},     {7, 1, "D5"},      {8, 1.5, "C5"},   {9.5, 0.5, "A4"}, {10, 1, "C5"},
        {11, 1, "F5"},    {12, 1, "E5"},     {13, 2.5, "D5"},  {16, 1.5, "E5"},  {17.5, 0.5, "G5"},
        {18, 1, "C6"},    {19, 1, "B5"},     {20, 2, "G5"},    {22, 1, "E5"},    {23, 1, "G5"},
        {24, 1.5, "A5"},  {25.5, 0.5, "G5"}, {26, 1, "F5"},    {27, 1, "E5"},    {28, 3, "D5"},
    };
    for (const M& m : melody) {
        Voice v;
        v.freq = Note(m.note);
        v.partials = {1.0, 0.08, 0.12, 0.02};
        v.vibRate = 5;
        v.vibDepth = 0.15;
        v.vibDelay = 0.25;
        v.env = {0.03, 0.6, 0.55, 0.3};
        v.gain = 0.22;
        Play(b, m.beat * beat, m.len * beat - 0.05, v);
        // A quiet bell an octave up gives the line a little sparkle.
        Play(b, m.beat * beat, 0.2, Ping(v.freq * 2, 0.5, 0.05));
    }
    // Three quarters of a beat is 0.5 s here, so the repeats fall between the beats.
    Echo(b, beat * 0.75, 0.3, 0.18);
    Reverb(b, 0.3, 0.85, 0.45);
    // This must follow the echo and reverb: their tails have to be in the buffer to be carried
    // over the seam.
    WrapLoop(b, length);
    return b;
}

// One output file: its name without the extension, the recipe that renders it, and the peak level
// handed to Finish.
struct Sound {
    const char* name;
    Buffer (*make)();
    double peakDb;
};

// Each name becomes a file name, so renaming an entry renames the file. The loop sits lowest, at
// -6 dB, under the one-shots.
const Sound kSounds[] = {
    {"按钮", Button, -3},
    {"setting_click", SettingClick, -3},
    {"openPanel", OpenPanel, -3},
    {"星星出现动画", StarsAppear, -3},
    {"item_click", ItemClick, -4},
    {"ui_ButtonDefault", TilePop, -4},
    {"coin1", Coin1, -3},
    {"coin", Coin, -3},
    {"get_coins", GetCoins, -3},
    {"Props_random", PropsRandom, -3},
    {"Props_changeColor", PropsChangeColor, -3},
    {"effect_great", Great, -3},
    {"effect_excellent", Excellent, -3},
    {"effect_amazing", Amazing, -3},
    {"end", End, -3},
    {"达到目标分", TargetReached, -3},
    {"stageClear", StageClear, -3},
    {"item_metoer", Meteor, -3},
    {"clickButton", ClickButton, -3},
    {"getReward", GetReward, -3},
    {"redWheelitem", WheelItem, -4},
    {"redComing", RedComing, -3},
    {"背景", Background, -6},
};

}  // namespace

// Renders, finishes and writes the table in order. A file that cannot be written is reported and
// the rest still go ahead; the exit code is 2 for wrong usage, 1 if at least one write failed, and
// 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth <output folder>\n");
        return 2;
    }
    std::filesystem::path dir(argv[1]);
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, opening the files in it fails
    // and is counted below.
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const Sound& s : kSounds) {
        Buffer b = s.make();
        // This must match the name in the table. If it did not, Finish would treat the music as a
        // one-shot and its fades would leave a dip at the seam.
        bool loop = std::string(s.name) == "背景";
        Finish(b, s.peakDb, loop);
        std::string path = (dir / (std::string(s.name) + ".wav")).string();
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
