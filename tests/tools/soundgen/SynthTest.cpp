/*
 * Tests the building blocks of the synthesiser one by one: note names and frequencies, seeded
 * noise, tones and noise bursts. Expected values come from MIDI numbering, where A4 is 69 and 440
 * Hz, and from the sample rate passed in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/soundgen/Synth.h"

namespace lark::sound {
namespace {

TEST(Synth, NoteNames) {
    const struct {
        std::string_view name;
        // -1 means the name is refused. Cb4 is 59, one below C4, because the octave belongs to the
        // written letter; C10 and E5x fail for the characters left after one octave digit.
        int midi;
    } cases[] = {{"A4", 69},  {"C4", 60},  {"C5", 72}, {"F#3", 54}, {"Bb4", 70},
                 {"B5", 83},  {"Cb4", 59}, {"H4", -1}, {"C", -1},   {"C#", -1},
                 {"C10", -1}, {"c4", -1},  {"", -1},   {"E5x", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(parseNote(c.name), c.midi) << c.name;
    }
    EXPECT_DOUBLE_EQ(noteFrequency(69), 440.0);
    EXPECT_NEAR(noteFrequency(60), 261.626, 0.001);
    EXPECT_NEAR(noteFrequency(81), 880.0, 1e-9);
}

TEST(Synth, NoiseRepeatsForASeedAndDiffersAcrossSeeds) {
    Noise a(5), b(5), c(6);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        // Once a difference is found, || stops calling c.next(); until then the generators advance
        // in step.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Synth, ToneLastsHoldPlusReleaseAndEndsSilent) {
    Tone t;
    t.frequency = 440;
    t.hold = 0.1;
    t.release = 0.05;
    const auto s = renderTone(t, 22050);
    // 0.15 * 22050 is 3307.5, so a part sample counts as a whole one and the size is 3308.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil(0.15 * 22050)));
    EXPECT_NEAR(s.front(), 0.0f, 1e-6);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    float peak = 0;
    for (float x : s) {
        peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(peak, 0.9f);
}

TEST(Synth, PartialsAboveNyquistAreLeftOut) {
    // Aliased partials would fold back as tones nobody wrote.
    Tone t;
    // Half of 22050 is 11025 Hz, so even the fundamental is too high and only silence remains.
    t.frequency = 12000;
    const auto s = renderTone(t, 22050);
    for (float x : s) {
        ASSERT_EQ(x, 0.0f);
    }
}

TEST(Synth, NoiseBurstDecaysToSilence) {
    NoiseBurst b;
    b.seconds = 0.1;
    b.decay = 0.015;
    const auto s = renderNoise(b, 22050);
    float head = 0, tail = 0;
    // A burst of 0.1 s has 2205 samples, so the first 200 and the last 200 do not overlap.
    for (std::size_t i = 0; i < 200; ++i) {
        head = std::max(head, std::fabs(s[i]));
        tail = std::max(tail, std::fabs(s[s.size() - 1 - i]));
    }
    EXPECT_GT(head, 0.05f);
    EXPECT_LT(tail, 0.01f);
    EXPECT_EQ(s.back(), 0.0f);
}

}  // namespace
}  // namespace lark::sound
