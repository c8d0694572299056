/*
 * Renders the sound effects in memory and checks their length, level and edges. A table gives the
 * allowed length of each effect, and two tests run through it; the start chime, which is not in
 * the table, is rendered by its own function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "tools/soundgen/Effects.h"

namespace lark::sound {
namespace {

struct EffectCase {
    std::string_view name;
    double minSeconds;
    double maxSeconds;
};

// Taps and turns follow each other quickly, so they must be short.
constexpr EffectCase kEffects[] = {
    {"sound/BtnStage.wav", 0.05, 0.2},
    {"sound/Rotate.wav", 0.08, 0.25},
    {"sound/BtnStartZone.wav", 0.2, 1.0},
    {"sound/ResultLayer.wav", 1.0, 2.5},
};

TEST(Effects, EachIsShortLoudEnoughAndDoesNotClip) {
    for (const auto& c : kEffects) {
        Pcm pcm;
        ASSERT_TRUE(renderEffect(c.name, pcm)) << c.name;
        EXPECT_EQ(pcm.rate, kEffectRate);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_GE(pcm.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(pcm.seconds(), c.maxSeconds) << c.name;
        EXPECT_GT(peak(pcm), 0.4f) << c.name;
        EXPECT_LE(peak(pcm), 0.9f) << c.name;
    }
}

TEST(Effects, StartAndStopAtZeroSoNothingClicks) {
    for (const auto& c : kEffects) {
        Pcm pcm;
        ASSERT_TRUE(renderEffect(c.name, pcm));
        // The first sample must be exactly zero, while the last may be the small remainder of a
        // fade, below 0.001.
        EXPECT_EQ(pcm.data.front(), 0.0f) << c.name;
        EXPECT_LT(std::fabs(pcm.data.back()), 1e-3f) << c.name;
    }
    const Pcm chime = startChime();
    EXPECT_EQ(chime.data.front(), 0.0f);
    EXPECT_LT(std::fabs(chime.data.back()), 1e-3f);
}

// Names must match exactly: voice files are refused, and so is "sound/rotate.wav", which differs
// from a real effect only in case.
TEST(Effects, OtherNamesAreNoEffect) {
    Pcm pcm;
    EXPECT_FALSE(renderEffect("sound/ma101.wav", pcm));
    EXPECT_FALSE(renderEffect("sound/StartTW.wav", pcm));
    EXPECT_FALSE(renderEffect("sound/rotate.wav", pcm));
}

}  // namespace
}  // namespace lark::sound
