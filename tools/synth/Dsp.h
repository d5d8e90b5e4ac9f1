// A small synthesis kit for the game's sounds: additive/FM voices with
// envelopes and pitch glides, filtered noise, a room reverb, and a 16-bit
// PCM WAV writer. Everything is deterministic so builds give the same files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

double MidiHz(double note);

struct Buffer {
    int rate;
    std::vector<float> data;
    Buffer(int sampleRate, double seconds);
    double Seconds() const { return double(data.size()) / rate; }
};

// Attack rises linearly, decay falls exponentially to the sustain level
// (about 98% of the way within `d`), release runs to silence after the hold.
struct Adsr {
    double a = 0.004, d = 0.15, s = 0.0, r = 0.04;
    double At(double t, double hold) const;
};

struct Voice {
    double freq = 440;
    double freqEnd = 0;  // glide target, 0 for none
    double glide = 0.05;  // time constant of the glide (log-frequency)
    std::vector<double> partials = {1.0};  // harmonic amplitudes, 1st upwards
    double fmRatio = 0;  // modulator frequency / carrier frequency; 0 = no FM
    double fmIndex = 0, fmIndexEnd = 0, fmDecay = 0.2;
    double vibRate = 0, vibDepth = 0, vibDelay = 0;  // depth in semitones
    double detuneCents = 0;  // a second, detuned copy for width
    Adsr env;
    double gain = 1;
};

// Adds a voice held for `hold` seconds (plus its release) starting at t0.
void Play(Buffer& b, double t0, double hold, const Voice& v);

enum class FilterMode { Low, Band, High };

struct NoiseVoice {
    double cutoff = 1000, cutoffEnd = 0;  // swept log-linearly over the note
    double q = 0.8;
    FilterMode mode = FilterMode::Band;
    Adsr env;
    double gain = 1;
};

void Play(Buffer& b, double t0, double hold, const NoiseVoice& v, uint32_t seed = 1);

// Mono room reverb (comb + allpass network) mixed in place.
void Reverb(Buffer& b, double mix, double room = 0.75, double damp = 0.35);
// Feedback echo.
void Echo(Buffer& b, double delay, double feedback, double mix);
// Adds everything past `length` back onto the start so the loop is seamless.
void WrapLoop(Buffer& b, double length);
// Scales the peak to `peakDb` dBFS. A one-shot also loses any DC offset and
// gets short fades so it starts and ends without a click; a loop is left
// continuous across its seam.
void Finish(Buffer& b, double peakDb, bool loop = false);

bool WriteWav(const std::string& path, const Buffer& b);

struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next();
    double Uniform(double lo, double hi);
};

}  // namespace synth
