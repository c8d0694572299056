/*
 * Renders the songs in memory and checks that they match the asset list, keep within length and
 * level limits, loop without a click and come out the same each time. Samples are interleaved
 * stereo, so frame i of channel c is at 2 * i + c. The last test feeds the renderer broken songs
 * and expects an error that points to the broken part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/content/AssetList.h"
#include "tools/soundgen/Music.h"

namespace lark::sound {
namespace {

TEST(Music, EveryTrackOfTheAssetListHasASong) {
    for (const std::string& name : allMusicNames()) {
        EXPECT_NE(findSong(name), nullptr) << name;
    }
    // Together with the loop above, equal counts show that no song lies outside the list, as long
    // as the listed names are distinct.
    EXPECT_EQ(songs().size(), allMusicNames().size());
}

TEST(Music, EachLoopIsShortAndDoesNotClip) {
    for (const Song& song : songs()) {
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(renderSong(song, pcm, error)) << error;
        EXPECT_EQ(pcm.rate, kMusicRate);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_GE(pcm.seconds(), 15.0) << song.name;
        EXPECT_LE(pcm.seconds(), 30.0) << song.name;
        EXPECT_LE(peak(pcm), 0.9f) << song.name;
        EXPECT_GT(peak(pcm), 0.5f) << song.name;
    }
}

TEST(Music, TheLoopPointIsNoJumpBiggerThanTheMusicMakesItself) {
    // Tails are mixed round to the start, so the step from the last sample to the first is
    // an ordinary one; a seam would be a click every time the track loops.
    for (const Song& song : songs()) {
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(renderSong(song, pcm, error)) << error;
        const std::size_t n = pcm.frames();
        for (int c = 0; c < 2; ++c) {
            std::vector<float> steps;
            for (std::size_t i = 1; i < n; ++i) {
                steps.push_back(std::fabs(pcm.data[2 * i + c] - pcm.data[2 * (i - 1) + c]));
            }
            // Puts the 99th percentile of the steps in its sorted place without sorting the rest.
            // With 1000 steps that is index 990, so nine steps may be larger; taking the maximum
            // instead would let one sharp attack hide a bad seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float usual = steps[steps.size() * 99 / 100];
            const float seam = std::fabs(pcm.data[c] - pcm.data[2 * (n - 1) + c]);
            EXPECT_LE(seam, usual) << song.name << " channel " << c;
        }
        // The loop starts on the down beat, not in silence: music sounds from the first bar.
        float opening = 0;
        // Looks at the left channel only, over the first tenth of a second.
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMusicRate / 10); ++i) {
            opening = std::max(opening, std::fabs(pcm.data[2 * i]));
        }
        EXPECT_GT(opening, 0.05f) << song.name;
    }
}

// The renderer must carry no state from one call to the next; otherwise regenerated files could
// not match stored ones.
TEST(Music, RenderingTwiceGivesTheSameSamples) {
    const Song& song = songs().front();
    Pcm a, b;
    std::string error;
    ASSERT_TRUE(renderSong(song, a, error));
    ASSERT_TRUE(renderSong(song, b, error));
    EXPECT_EQ(a.data, b.data);
}

TEST(Music, MalformedSongsAreReportedNotRendered) {
    // A valid song of two bars: two chords and, leaving out the bar sign, two groups of eight
    // melody steps. The cases below copy it and break one field each, except "no bars", which
    // empties both chords and melody.
    const Song good{"music/T.mp3",
                    120,
                    Lead::Flute,
                    {"C", "G"},
                    "C5 - - - E5 - G5 - | G5 - - - D5 - B4 .",
                    "R - 5 -",
                    "0 1 2 1",
                    "k h s h"};
    const struct {
        const char* what;
        Song song;
        const char* mentions;
    } cases[] = {
        {"short melody",
         {good.name, 120, Lead::Flute, {"C", "G"}, "C5 - E5", good.bass, good.arp, good.drums},
         "melody has 3 steps"},
        {"bad note",
         {good.name,
          120,
          Lead::Flute,
          {"C", "G"},
          "C5 - - - E5 - G5 - | G5 - - - D5 - X4 .",
          good.bass,
          good.arp,
          good.drums},
         "X4"},
        {"bad chord",
         {good.name, 120, Lead::Flute, {"C", "Gsus"}, good.melody, good.bass, good.arp, good.drums},
         "Gsus"},
        {"bad bass",
         {good.name, 120, Lead::Flute, {"C", "G"}, good.melody, "R 3", good.arp, good.drums},
         "bass"},
        {"bad arpeggio",
         {good.name, 120, Lead::Flute, {"C", "G"}, good.melody, good.bass, "0 4", good.drums},
         "arpeggio"},
        {"bad drum",
         {good.name, 120, Lead::Flute, {"C", "G"}, good.melody, good.bass, good.arp, "k x"},
         "drum"},
        {"no bars",
         {good.name, 120, Lead::Flute, {}, "", good.bass, good.arp, good.drums},
         "no bars"},
    };
    Pcm pcm;
    std::string error;
    // The base song must render; otherwise the cases could fail for a reason they all share.
    ASSERT_TRUE(renderSong(good, pcm, error)) << error;
    for (const auto& c : cases) {
        // A message left from the previous case could otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(renderSong(c.song, pcm, error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace lark::sound
