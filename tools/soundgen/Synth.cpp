/*
 * Turns note names into frequencies and computes tones, noise bursts and room echo one sample at a
 * time. renderTone sums sines under one envelope, while renderNoise sends Noise through a
 * high-pass and a low-pass Biquad and shapes the result. Noise, Biquad and Reverb carry state from
 * one sample to the next, so each separate signal needs its own object and its samples in order.
 */
#include "tools/soundgen/Synth.h"

#include <cmath>
#include <numbers>

namespace lark::sound {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Partials above this share of the rate would alias.
constexpr double kNyquistShare = 0.45;

}  // namespace

double noteFrequency(double midi) {
    // Twelve semitones double the frequency, so note 81 gives 440 * 2 = 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

int parseNote(std::string_view name) {
    // Semitones above the C of the same octave, because octave numbers change at C and not at A.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return -1;
    }
    int semis = kSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semis;
        ++at;
    } else if (name[at] == 'b') {
        --semis;
        ++at;
    }
    // Exactly one octave digit must be left. For "C#" the length test fails first, so the missing
    // digit is not read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return -1;
    }
    // Octave 0 starts at 12: C5 is 12 * 6 + 0 = 72 and Bb4 is 12 * 5 + 10 = 70.
    return 12 * (name[at] - '0' + 1) + semis;
}

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly. Divided by 2^23 they run from 0 to just under 2, hence
    // the shift down by 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

std::vector<float> renderTone(const Tone& tone, int rate) {
    const double total = tone.hold + tone.release;
    const auto frames = static_cast<std::size_t>(std::ceil(total * rate));
    std::vector<float> out(frames, 0.0f);
    std::vector<double> phase(tone.partials.size(), 0.0);
    const double dt = 1.0 / rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) * dt;
        double f = tone.frequency;
        if (tone.glideTime > 0.0) {
            // With glideFrom at 2.0 the factor starts at 2 and has fallen to about 1.37 after one
            // glideTime.
            f *= 1.0 + (tone.glideFrom - 1.0) * std::exp(-t / tone.glideTime);
        }
        if (tone.vibratoDepth > 0.0 && t > tone.vibratoDelay) {
            // The depth grows over 0.2 s, so the pitch does not start to wobble abruptly.
            const double fadeIn = std::min(1.0, (t - tone.vibratoDelay) / 0.2);
            f *= std::pow(
                2.0, fadeIn * tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);
        }
        double env = 1.0;
        // A zero attack never enters this branch, so nothing is divided by zero.
        if (t < tone.attack) {
            env = t / tone.attack;
        } else if (t > tone.hold) {
            // A cosine fall reaches zero with zero slope: no click at the end.
            const double r = std::min(1.0, (t - tone.hold) / tone.release);
            env = 0.5 * (1.0 + std::cos(std::numbers::pi * r));
        }
        double s = 0.0;
        for (std::size_t k = 0; k < tone.partials.size(); ++k) {
            const Partial& p = tone.partials[k];
            const double pf = f * p.ratio;
            // The phase is summed step by step instead of computed from t, so a changing pitch
            // bends without clicks. It also advances while the partial is muted below, which keeps
            // it in step if a glide brings it back under the limit.
            phase[k] += kTwoPi * pf * dt;
            if (pf > kNyquistShare * rate) {
                continue;
            }
            const double amp = p.decay > 0.0 ? p.gain * std::exp(-t / p.decay) : p.gain;
            s += amp * std::sin(phase[k]);
        }
        out[i] = static_cast<float>(env * s);
    }
    return out;
}

// Dividing by a0 lets step() take the newest output with a factor of 1. A constant input settles
// at its own level.
Biquad Biquad::lowPass(double hz, double q, int rate) {
    const double w = kTwoPi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// The three input factors add up to zero, so a constant input dies away.
Biquad Biquad::highPass(double hz, double q, int rate) {
    const double w = kTwoPi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// The gain is 1 at `hz` and falls off on both sides, faster with a larger `q`.
Biquad Biquad::bandPass(double hz, double q, int rate) {
    const double w = kTwoPi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

float Biquad::step(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; the other way round, both slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

std::vector<float> renderNoise(const NoiseBurst& burst, int rate) {
    const auto frames = static_cast<std::size_t>(std::ceil(burst.seconds * rate));
    std::vector<float> out(frames, 0.0f);
    Noise noise(burst.seed);
    Biquad hp = Biquad::highPass(burst.lowCut, 0.707, rate);
    // The corner must stay below half the rate for the filter to work; at 22050 Hz the cap is
    // 9922.5 Hz.
    Biquad lp = Biquad::lowPass(std::min(burst.highCut, kNyquistShare * rate), 0.707, rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env =
            t < burst.attack ? t / burst.attack : std::exp(-(t - burst.attack) / burst.decay);
        // The last millisecond fades to zero whatever the decay left.
        const double tail = std::min(1.0, static_cast<double>(frames - 1 - i) / (0.001 * rate));
        // The envelope multiplies the filtered noise, so the filters cannot smear the attack or
        // ring past the final zero.
        out[i] = static_cast<float>(env * tail) * lp.step(hp.step(noise.next()));
    }
    return out;
}

Reverb::Reverb(int rate, int spread, double feedback, double damping)
    : feedback_(static_cast<float>(feedback)), damping_(static_cast<float>(damping)) {
    // Mutually prime lengths at 44.1 kHz, scaled to the rate.
    static constexpr int kCombs[] = {1557, 1617, 1491, 1422};
    static constexpr int kAllPasses[] = {556, 441};
    // At 22050 Hz the scale is 0.5, so the comb of 1557 samples becomes 778 plus `spread`.
    const double scale = rate / 44100.0;
    for (int len : kCombs) {
        combs_.push_back(
            {std::vector<float>(static_cast<std::size_t>(len * scale) + spread, 0.0f)});
    }
    for (int len : kAllPasses) {
        allPasses_.push_back(
            {std::vector<float>(static_cast<std::size_t>(len * scale) + spread, 0.0f)});
    }
}

// The combs run side by side on the input and their average passes through the all-passes in turn.
float Reverb::step(float x) {
    float sum = 0.0f;
    for (Line& c : combs_) {
        const float out = c.buf[c.at];
        // A low-pass inside the feedback loop: each trip round the comb loses more treble, and
        // more damping dulls it sooner.
        c.store = out * (1.0f - damping_) + c.store * damping_;
        c.buf[c.at] = x + c.store * feedback_;
        c.at = (c.at + 1) % c.buf.size();
        sum += out;
    }
    float y = sum * 0.25f;
    for (Line& a : allPasses_) {
        const float delayed = a.buf[a.at];
        // The old sample was read above before its slot is overwritten, which makes the delay the
        // full buffer length. Here y is still the input of this all-pass; it becomes the output
        // only at the end of the loop.
        a.buf[a.at] = y + delayed * 0.5f;
        a.at = (a.at + 1) % a.buf.size();
        y = delayed - y;
    }
    return y;
}

}  // namespace lark::sound
