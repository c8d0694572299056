#pragma once

/// The three voiced characters: which line each random draw picks, who speaks it, who
/// answers, and the talking-head animations played while they speak. The game scene's
/// voices (GameScene::voiceHint, voiceHurry, voiceHurry2) are built on it in Voices.cpp.

#include <optional>

namespace lark {
class Action;
class Sprite;
}  // namespace lark

/// The characters, known by the prefixes of their pictures and recordings.
enum class Character { Ma, Zo, Gm };

/// One recorded line and the character who speaks it.
struct VoiceLine {
    const char* sound;
    Character speaker;
};

/// An urging line and the answer another character gives 2.5 s later, if any.
struct UrgingLine {
    VoiceLine line;
    std::optional<VoiceLine> answer;
};

/// Hint lines, one per draw.
inline constexpr int kHintLineCount = 9;
/// Urging lines, one per draw.
inline constexpr int kUrgingLineCount = 14;

/// The hint line of a draw from 0 to 8; null for any other draw.
const VoiceLine* hintLine(int draw);
/// The urging line of a draw from 0 to 13; null for any other draw.
const UrgingLine* urgingLine(int draw);

/// A draw from 0 to count - 1 from the game's one random source, so a seed repeats a run.
int drawVoice(int count);

/// How long each head picture shows, and how often the pair repeats.
struct HeadTiming {
    double perPicture;
    int repeats;
};
inline constexpr HeadTiming kHintHead = {0.1, 4};
inline constexpr HeadTiming kUrgingHead = {0.2, 5};
inline constexpr HeadTiming kAnswerHead = {0.2, 6};
/// Seconds between an urging line and its answer.
inline constexpr double kAnswerDelay = 2.5;
/// Seconds between urging lines while a stage is in play.
inline constexpr float kUrgingInterval = 25.0f;

/// The picture both heads show when no one speaks.
inline constexpr const char* kRestingHead = "images/Alpha_108_108.png";

/// The character's two head pictures in turn on `head`, then the resting picture.
lark::Action* headAnimation(lark::Sprite* head, Character who, HeadTiming timing);
