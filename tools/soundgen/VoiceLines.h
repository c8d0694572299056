#pragma once

/// What the three characters say, who says it and in which voice.

#include <span>
#include <string_view>

namespace lark::sound {

/// The voiced characters, named by the prefixes of their assets.
enum class Speaker { Ma, Zo, Gm };

/// How espeak-ng gives a character its voice.
struct SpeakerVoice {
    Speaker speaker;
    std::string_view prefix;   ///< "ma", "zo" or "gm"
    std::string_view variant;  ///< espeak-ng voice variant
    int pitch;                 ///< espeak-ng -p, 0 to 99
    int speed;                 ///< espeak-ng -s, words per minute
};

/// One spoken phrase; a file holds one or more, said one after the other.
struct VoiceLine {
    std::string_view name;  ///< asset name
    Speaker speaker;
    std::string_view language;  ///< espeak-ng language ("cmn-latn-pinyin", "en-us")
    std::string_view spoken;    ///< the text espeak-ng reads (Mandarin as tone-numbered pinyin)
    std::string_view meaning;   ///< written form and English gloss, for review
};

/// Every phrase of every voice file, files in asset-list order.
std::span<const VoiceLine> voiceLines();

/// The voice of a character.
const SpeakerVoice& voiceOf(Speaker speaker);

}  // namespace lark::sound
