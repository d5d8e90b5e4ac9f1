/*
 * Turns note descriptions into mono float samples and writes them as 16-bit PCM. The Play
 * functions add to whatever a buffer already holds, so sounds can be layered; Reverb, Echo and
 * WrapLoop then rework the whole buffer in place. Finish belongs after them because it sets the
 * final peak, and WriteWav comes last, since it clips samples beyond full scale.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), data(size_t(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

// Release starts from the level reached at hold, even in mid-attack, so the envelope does not jump
// there. It falls as a square: halfway through r, a quarter of that level is left.
double Adsr::At(double t, double hold) const {
    auto held = [this](double x) {
        if (x < 0) return 0.0;
        if (x < a) return x / a;
        return s + (1.0 - s) * std::exp(-4.0 * (x - a) / std::max(d, 1e-4));
    };
    if (t < hold) return held(t);
    double x = (t - hold) / std::max(r, 1e-4);
    if (x >= 1) return 0.0;
    return held(hold) * (1 - x) * (1 - x);
}

void Play(Buffer& b, double t0, double hold, const Voice& v) {
    const double dt = 1.0 / b.rate;
    const double nyquist = 0.45 * b.rate;
    const size_t first = size_t(std::max(0.0, t0) * b.rate);
    const size_t count = size_t((hold + v.env.r) * b.rate) + 1;
    const double detune = std::pow(2.0, v.detuneCents / 1200.0);
    const int copies = v.detuneCents != 0 ? 2 : 1;
    // Phases are counted in turns, not radians. The offset keeps the two detuned copies from
    // starting in step.
    double phase[2] = {0, 0.37};
    double mphase = 0;
    for (size_t i = 0; i < count && first + i < b.data.size(); ++i) {
        double t = i * dt;
        double f = v.freq;
        // The exponent runs from 1 down towards 0, so pitch starts at freq and nears freqEnd. From
        // 480 to 1150 Hz with glide 0.025, it is about 834 Hz after 25 ms.
        if (v.freqEnd > 0) f = v.freqEnd * std::pow(v.freq / v.freqEnd, std::exp(-t / std::max(v.glide, 1e-4)));
        if (v.vibDepth > 0 && t > v.vibDelay) {
            double ramp = std::min(1.0, (t - v.vibDelay) / 0.15);
            f *= std::pow(2.0, ramp * v.vibDepth / 12.0 * std::sin(2 * kPi * v.vibRate * t));
        }
        double index = 0;
        if (v.fmRatio > 0) {
            index = v.fmIndexEnd + (v.fmIndex - v.fmIndexEnd) * std::exp(-t / std::max(v.fmDecay, 1e-4));
            // Sidebands beyond about index + 2 are negligible; keep those below
            // Nyquist so high notes do not fold back as hiss.
            index = std::min(index, std::max(0.0, (nyquist - f) / (v.fmRatio * f) - 2.0));
        }
        double mod = v.fmRatio > 0 ? index * std::sin(2 * kPi * mphase) : 0.0;
        double sample = 0;
        for (int c = 0; c < copies; ++c) {
            double fc = c == 0 ? f : f * detune;
            for (size_t k = 0; k < v.partials.size(); ++k) {
                if (v.partials[k] == 0) continue;
                if ((k + 1) * fc > nyquist) break;
                sample += v.partials[k] * std::sin(2 * kPi * (k + 1) * phase[c] + mod);
            }
            // Adding up phase, rather than computing it from t, keeps the wave unbroken while the
            // pitch moves. Dropping whole turns changes nothing, as harmonics are whole multiples.
            phase[c] += fc * dt;
            phase[c] -= std::floor(phase[c]);
        }
        mphase += f * v.fmRatio * dt;
        mphase -= std::floor(mphase);
        b.data[first + i] += float(sample / copies * v.env.At(t, hold) * v.gain);
    }
}

// A zero state would stay zero for ever, which is why the constructor replaces a zero seed.
uint32_t Rng::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

void Play(Buffer& b, double t0, double hold, const NoiseVoice& v, uint32_t seed) {
    Rng rng(seed * 2654435761u + 12345u);
    const double dt = 1.0 / b.rate;
    const size_t first = size_t(std::max(0.0, t0) * b.rate);
    const double length = hold + v.env.r;
    const size_t count = size_t(length * b.rate) + 1;
    const double k = 1.0 / v.q;
    double ic1 = 0, ic2 = 0;  // state-variable filter (trapezoidal, stable at any cutoff)
    for (size_t i = 0; i < count && first + i < b.data.size(); ++i) {
        double t = i * dt;
        double fc = v.cutoff;
        // The sweep spans hold plus release. Halfway from 400 to 3200 Hz it stands at the
        // geometric mean, about 1131 Hz.
        if (v.cutoffEnd > 0) fc = v.cutoff * std::pow(v.cutoffEnd / v.cutoff, std::min(1.0, t / length));
        // The limit keeps the tangent below away from its pole at half the sample rate.
        fc = std::min(fc, 0.45 * b.rate);
        double g = std::tan(kPi * fc / b.rate);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v0 = rng.Uniform(-1, 1);
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        double out = v.mode == FilterMode::Low ? v2 : v.mode == FilterMode::Band ? v1 : v0 - k * v1 - v2;
        b.data[first + i] += float(out * v.env.At(t, hold) * v.gain);
    }
}

// Eight parallel combs build the tail and four allpasses in series blur it. Lengths are for 44100
// Hz and scale with the rate, 1116 becoming 558 at 22050. The buffer does not grow, so the caller
// leaves space for the tail, and room must stay below 1 for it to die away.
void Reverb(Buffer& b, double mix, double room, double damp) {
    const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allLen[] = {556, 441, 341, 225};
    const double scale = b.rate / 44100.0;
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    std::vector<Line> combs, alls;
    for (int n : combLen) combs.push_back({std::vector<float>(std::max<size_t>(1, size_t(n * scale)), 0.0f)});
    for (int n : allLen) alls.push_back({std::vector<float>(std::max<size_t>(1, size_t(n * scale)), 0.0f)});
    const float fb = float(room), d = float(damp);
    for (float& x : b.data) {
        float in = x * 0.015f, wet = 0;
        for (auto& c : combs) {
            float out = c.buf[c.pos];
            c.store = out * (1 - d) + c.store * d;
            c.buf[c.pos] = in + c.store * fb;
            if (++c.pos == c.buf.size()) c.pos = 0;
            wet += out;
        }
        for (auto& a : alls) {
            float out = a.buf[a.pos];
            a.buf[a.pos] = wet + out * 0.5f;
            if (++a.pos == a.buf.size()) a.pos = 0;
            wet = out - wet;
        }
        x = float(x * (1 - mix) + wet * 3.0f * mix);
    }
}

void Echo(Buffer& b, double delay, double feedback, double mix) {
    size_t n = size_t(delay * b.rate);
    if (n == 0) return;
    std::vector<float> line(n, 0.0f);
    size_t pos = 0;
    for (float& x : b.data) {
        float out = line[pos];
        // The line stores the sample before the echo is mixed in. With feedback 0.3 and mix 0.18,
        // one click repeats at 0.18, 0.054 and 0.0162.
        line[pos] = x + out * float(feedback);
        if (++pos == n) pos = 0;
        x += out * float(mix);
    }
}

// A length of zero, or one that reaches the buffer's end, changes nothing. The modulo lets a tail
// longer than the loop wrap more than once.
void WrapLoop(Buffer& b, double length) {
    size_t n = size_t(length * b.rate + 0.5);
    if (n == 0 || n >= b.data.size()) return;
    for (size_t i = n; i < b.data.size(); ++i) b.data[i % n] += b.data[i];
    b.data.resize(n);
}

// The high-pass runs before the peak is measured because it can move the peak.
void Finish(Buffer& b, double peakDb, bool loop) {
    if (!loop) {
        // One-pole high-pass at a few hertz keeps the waveform centred.
        double x1 = 0, y1 = 0;
        const double r = 1.0 - 2 * kPi * 5.0 / b.rate;
        for (float& x : b.data) {
            double y = x - x1 + r * y1;
            x1 = x;
            y1 = y;
            x = float(y);
        }
    }
    float peak = 0;
    for (float x : b.data) peak = std::max(peak, std::fabs(x));
    if (peak > 0) {
        // For -3 dB the target is about 0.708, so a peak of 0.5 gets a gain of about 1.42.
        float gain = float(std::pow(10.0, peakDb / 20.0) / peak);
        for (float& x : b.data) x *= gain;
    }
    if (loop) return;
    size_t in = std::min(b.data.size(), size_t(0.002 * b.rate));
    size_t out = std::min(b.data.size(), size_t(0.02 * b.rate));
    for (size_t i = 0; i < in; ++i) b.data[i] *= float(0.5 - 0.5 * std::cos(kPi * i / in));
    for (size_t i = 0; i < out; ++i) b.data[b.data.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * i / out));
}

namespace {
void Put16(std::ofstream& f, uint16_t v) {
    char c[2] = {char(v & 0xff), char(v >> 8)};
    f.write(c, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    char c[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    f.write(c, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t bytes = uint32_t(b.data.size() * 2);
    f.write("RIFF", 4);
    // The size field counts what follows it: 4 + 24 + 8 = 36 header bytes, then the samples.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, uint32_t(b.rate));
    Put32(f, uint32_t(b.rate) * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    std::vector<char> pcm(bytes);
    for (size_t i = 0; i < b.data.size(); ++i) {
        double s = std::clamp(double(b.data[i]), -1.0, 1.0) * 32767.0;
        // Going through the signed type gives two's complement: -1.0 becomes -32767, stored as
        // bytes 01 80.
        auto v = uint16_t(int16_t(std::lround(s)));
        pcm[2 * i] = char(v & 0xff);
        pcm[2 * i + 1] = char(v >> 8);
    }
    f.write(pcm.data(), std::streamsize(pcm.size()));
    return bool(f);
}

}  // namespace synth
