/*
 * Checks the sound, music and font files in the asset directory against the code that makes and
 * uses them. Plain tests decode or measure the files for length, loudness, format and size. A
 * parameterised test then generates each listed file anew in a temporary directory and compares it
 * byte for byte with the stored one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "game/content/AssetList.h"
#include "tools/soundgen/Process.h"
#include "tools/soundgen/SoundGen.h"
#include "tools/soundgen/WavFile.h"

namespace lark::sound {
namespace {

const std::string kAssets = LARKSPAN_ASSET_DIR;

std::string pathOf(const std::string& name) {
    std::string path = kAssets;
    path += '/';
    path += name;
    return path;
}

std::string committed(const std::string& name) {
    std::string bytes;
    readFile(pathOf(name), bytes);
    return bytes;
}

Pcm committedWav(const std::string& name) {
    Pcm pcm;
    // EXPECT, because ASSERT can only be used in a function returning void. After a failure the
    // caller goes on with whatever pcm holds.
    EXPECT_TRUE(decodeWav(committed(name), pcm)) << name;
    return pcm;
}

TEST(CommittedSounds, EveryNameHasARecipeAndAFile) {
    for (const std::string& name : generatedNames()) {
        EXPECT_TRUE(hasRecipe(name)) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(pathOf(name))) << name;
    }
    // A name without a recipe must be refused by both calls, and the error must say which name it
    // was.
    EXPECT_FALSE(hasRecipe("sound/ma107.wav"));
    std::string error;
    EXPECT_FALSE(generate(testing::TempDir(), "sound/ma107.wav", error));
    EXPECT_NE(error.find("ma107"), std::string::npos);
}

// How the game uses the voices: an urging line gets its answer 2.5 s later, so it must
// be over by then; a hint line goes with a 0.8 s head animation, so it stays brief.
TEST(CommittedSounds, VoicesFitTheMomentsTheyArePlayedIn) {
    const char* answered[] = {"ma101", "ma102", "ma103", "ma104",
                              "ma105", "ma106", "gm301", "gm302"};
    for (const char* line : answered) {
        const Pcm pcm = committedWav(std::string("sound/") + line + ".wav");
        EXPECT_LT(pcm.seconds(), 2.5) << line;
    }
    for (const std::string& name : allSoundNames()) {
        const Pcm pcm = committedWav(name);
        EXPECT_EQ(pcm.rate, 22050) << name;
        EXPECT_EQ(pcm.channels, 1) << name;
        EXPECT_LE(peak(pcm), 0.9f) << name;
        EXPECT_GT(peak(pcm), 0.3f) << name;
        // Names containing "Hint" get the tighter limit of 1.5 s; the others may last up to 2.6 s.
        EXPECT_LT(pcm.seconds(), name.find("Hint") != std::string::npos ? 1.5 : 2.6) << name;
    }
}

TEST(CommittedSounds, SoundsAndMusicStayLean) {
    std::uintmax_t total = 0;
    for (const std::string& name : allSoundNames()) {
        // This overload of file_size throws when the file does not exist, which also fails the
        // test.
        total += std::filesystem::file_size(pathOf(name));
    }
    for (const std::string& name : allMusicNames()) {
        const auto size = std::filesystem::file_size(pathOf(name));
        EXPECT_LT(size, 600u * 1024u) << name;
        total += size;
    }
    EXPECT_LT(total, 8u * 1024u * 1024u);
}

TEST(CommittedSounds, TheFontIsAnOpenTypeFileWithItsLicence) {
    const std::string font = committed("fonts/MyriadPro-Bold.otf");
    ASSERT_GT(font.size(), 4u);
    // The explicit length 4 is needed because the literal starts with a zero byte and would
    // otherwise make an empty string. These four bytes mark TrueType outlines, "OTTO" marks CFF
    // outlines.
    EXPECT_TRUE(font.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 ||
                font.compare(0, 4, "OTTO") == 0);
    const std::string licences = committed(kLicenceFile);
    EXPECT_NE(licences.find("fonts/MyriadPro-Bold.otf"), std::string::npos);
    EXPECT_NE(licences.find("Bitstream Vera"), std::string::npos);
}

class Regenerated : public testing::TestWithParam<std::string> {};

// The committed files are exactly what soundgen makes now: an edited recipe without
// regenerated files fails here.
TEST_P(Regenerated, MatchesTheCommittedFile) {
    const std::string& name = GetParam();
    // The process id keeps test processes running side by side from deleting each other's files in
    // remove_all below.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("soundgen-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(generate(dir.string(), name, error)) << error;
    std::string fresh;
    ASSERT_TRUE(readFile((dir / name).string(), fresh));
    std::filesystem::remove_all(dir);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(fresh == committed(name))
        << name
        << " differs from the committed file; regenerate with: build/tools/soundgen --out assets";
}

// GoogleTest allows only letters, digits and underscores here, so "sound/ma101.wav" becomes
// "sound_ma101_wav". The results must stay unique: two names differing only in punctuation would
// clash.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string out;
    for (char c : info.param) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllFiles, Regenerated, testing::ValuesIn(generatedNames()), testName);

}  // namespace
}  // namespace lark::sound
