/*
 * Checks the table of spoken lines against the asset list and the effects, so that each sound has
 * one source. Further tests tie file names to their speakers, keep the speakers' voices distinct
 * and check the spelling of Mandarin text before it reaches the speech program.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/content/AssetList.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Speech.h"
#include "tools/soundgen/VoiceLines.h"

namespace lark::sound {
namespace {

TEST(VoiceLines, EverySoundIsAnEffectOrSpokenAndNoLineIsStray) {
    const auto names = allSoundNames();
    const std::set<std::string> listed(names.begin(), names.end());
    for (const std::string& name : names) {
        Pcm unused;
        // Comparing two bools for inequality demands exactly one of them: a name with both an
        // effect and a voice line fails, as does one with neither.
        EXPECT_NE(renderEffect(name, unused), isVoiceFile(name)) << name << " needs one recipe";
    }
    for (const VoiceLine& line : voiceLines()) {
        EXPECT_TRUE(listed.count(std::string(line.name)))
            << line.name << " is not in the asset list";
        EXPECT_FALSE(line.spoken.empty()) << line.name;
        EXPECT_FALSE(line.meaning.empty()) << line.name;
    }
}

TEST(VoiceLines, EachCharacterSpeaksItsOwnFiles) {
    for (const VoiceLine& line : voiceLines()) {
        // For "sound/ma101.wav" this leaves "ma101.wav", whose first two letters must equal the
        // speaker's prefix. A name without a slash is kept whole, since npos + 1 wraps to 0.
        const std::string_view file = line.name.substr(line.name.find('/') + 1);
        if (file.rfind("Start", 0) == 0) {
            continue;  // shared by the characters
        }
        EXPECT_EQ(file.substr(0, 2), voiceOf(line.speaker).prefix) << line.name;
    }
}

TEST(VoiceLines, TheThreeVoicesSoundApart) {
    const Speaker all[] = {Speaker::Ma, Speaker::Zo, Speaker::Gm};
    for (Speaker a : all) {
        // Shows that the lookup returns the entry asked for, so the comparisons below are between
        // different speakers.
        EXPECT_EQ(voiceOf(a).speaker, a);
        for (Speaker b : all) {
            if (a != b) {
                const SpeakerVoice& va = voiceOf(a);
                const SpeakerVoice& vb = voiceOf(b);
                EXPECT_NE(va.variant, vb.variant);
                EXPECT_GE(std::abs(va.pitch - vb.pitch), 8);
            }
        }
    }
}

TEST(VoiceLines, MandarinIsWrittenAsTonedPinyin) {
    // espeak-ng's Mandarin reads pinyin with tone digits; Chinese characters would be
    // spelled out as code points, and a syllable without a digit gets a wrong tone.
    for (const VoiceLine& line : voiceLines()) {
        if (line.language != "cmn-latn-pinyin") {
            continue;
        }
        std::string syllable;
        // The added space ends the last syllable, so its tone is checked too. In "ni3 hao" the 3
        // clears "ni", but the final space finds "hao" still waiting and fails.
        for (char c : std::string(line.spoken) + " ") {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.name;
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line.name << " is not plain pinyin";
            if (c >= 'a' && c <= 'z') {
                syllable += c;
            } else if (c >= '1' && c <= '5') {
                syllable.clear();
            } else {
                EXPECT_TRUE(syllable.empty()) << line.name << ": '" << syllable << "' has no tone";
                syllable.clear();
            }
        }
    }
}

}  // namespace
}  // namespace lark::sound
