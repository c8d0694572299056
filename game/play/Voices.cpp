/*
 * Plays randomly drawn character lines for GameScene, each with a two-picture talking head. A draw
 * indexes one of two fixed tables, and the entry gives both the recording and the speaker whose
 * pictures headAnimation uses. Hints end after one line, while voiceHurry carries its draw through
 * a delay to voiceHurry2, which plays the matching answer.
 */
#include "game/play/Voices.h"

#include <array>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Sprite.h"
#include "game/play/GameScene.h"

namespace {

using C = Character;

// The size must change together with the entries: too many fail to compile, but too few leave
// entries at the end whose sound is null.
constexpr std::array<VoiceLine, kHintLineCount> kHintLines = {{
    {"sound/zoHint01.wav", C::Zo},
    {"sound/zoHint02.wav", C::Zo},
    {"sound/zoHint03.wav", C::Zo},
    {"sound/gmHint04.wav", C::Gm},
    {"sound/gmHint05.wav", C::Gm},
    {"sound/gmHint06.wav", C::Gm},
    {"sound/maHint07.wav", C::Ma},
    {"sound/maHint08.wav", C::Ma},
    {"sound/maHint09.wav", C::Ma},
}};

// The answers to 3, 4 and 5 run backwards (206, 205, 204): that is how they were recorded.
const std::array<UrgingLine, kUrgingLineCount> kUrgingLines = {{
    {{"sound/ma101.wav", C::Ma}, VoiceLine{"sound/zo201.wav", C::Zo}},
    {{"sound/ma102.wav", C::Ma}, VoiceLine{"sound/zo202.wav", C::Zo}},
    {{"sound/ma103.wav", C::Ma}, VoiceLine{"sound/zo203.wav", C::Zo}},
    {{"sound/ma104.wav", C::Ma}, VoiceLine{"sound/zo206.wav", C::Zo}},
    {{"sound/ma105.wav", C::Ma}, VoiceLine{"sound/zo205.wav", C::Zo}},
    {{"sound/ma106.wav", C::Ma}, VoiceLine{"sound/zo204.wav", C::Zo}},
    {{"sound/ma108.wav", C::Ma}, std::nullopt},
    {{"sound/ma109.wav", C::Ma}, std::nullopt},
    {{"sound/ma110.wav", C::Ma}, std::nullopt},
    {{"sound/ma111.wav", C::Ma}, std::nullopt},
    {{"sound/zo209.wav", C::Zo}, std::nullopt},
    {{"sound/zo210.wav", C::Zo}, std::nullopt},
    {{"sound/gm301.wav", C::Gm}, VoiceLine{"sound/zo213.wav", C::Zo}},
    {{"sound/gm302.wav", C::Gm}, VoiceLine{"sound/ma114.wav", C::Ma}},
}};

// Goes into the picture paths, so Zo gives "images/zoHead1.png" and "images/zoHead2.png".
const char* prefix(Character who) {
    switch (who) {
        case C::Ma:
            return "ma";
        case C::Zo:
            return "zo";
        case C::Gm:
            return "gm";
    }
    // Reached only by a value outside the enum; the caller still gets a string it can append.
    return "ma";
}

}  // namespace

const VoiceLine* hintLine(int draw) {
    if (draw < 0 || draw >= kHintLineCount)
        return nullptr;
    return &kHintLines[static_cast<std::size_t>(draw)];
}

const UrgingLine* urgingLine(int draw) {
    if (draw < 0 || draw >= kUrgingLineCount)
        return nullptr;
    return &kUrgingLines[static_cast<std::size_t>(draw)];
}

int drawVoice(int count) {
    // The remainder below would divide by zero.
    if (count <= 0)
        return 0;
    // Unsigned, so no draw can come out negative and index before the table.
    const auto draw = static_cast<unsigned>(lark::Director::getInstance()->getRandom().next());
    // With a count of 14, a draw of 30 gives 30 % 14 = 2, the third line.
    return static_cast<int>(draw % static_cast<unsigned>(count));
}

// The last step keeps the raw `head` pointer, so run the action on that same sprite.
lark::Action* headAnimation(lark::Sprite* head, Character who, HeadTiming timing) {
    const std::string pictures = std::string("images/") + prefix(who) + "Head";
    lark::Action* talk = lark::Animate::create(
        {{pictures + "1.png", pictures + "2.png"}, timing.perPicture, timing.repeats});
    // Said outright rather than left to the picture from before, which may itself have been
    // a talking one when two lines overlap.
    return lark::Sequence::create(
        {talk, lark::CallFunc::create([head] { head->setTexture(kRestingHead); })});
}

// Stopping the actions also drops the pending step that hides the head, which would otherwise hide
// it in the middle of the new line.
void GameScene::voiceHint() {
    // A new line cuts the last head short; its sound plays on.
    if (hintHead != nullptr)
        hintHead->stopAllActions();
    // drawVoice stays within 0 to 8 here, so the line is never null and needs no check.
    const VoiceLine* line = hintLine(drawVoice(kHintLineCount));
    lark::Audio::getInstance().playEffect(line->sound, false, 1.0f, 0.0f, 1.0f);
    if (hintHead == nullptr)
        return;
    lark::Sprite* head = hintHead;
    hintHead->runAction(
        lark::Sequence::create({headAnimation(head, line->speaker, kHintHead),
                                lark::CallFunc::create([head] { head->setVisible(false); })}));
    hintHead->setVisible(true);
}

void GameScene::voiceHurry(float /*elapsed*/) {
    if (gameStatus != GameStatus::Playing || isResultShown)
        return;
    // Kept as a number so that the delayed step finds the answer belonging to this very line.
    const int draw = drawVoice(kUrgingLineCount);
    const UrgingLine* urging = urgingLine(draw);
    lark::Audio::getInstance().playEffect(urging->line.sound, false, 1.0f, 0.0f, 1.0f);
    if (hurryHead != nullptr)
        hurryHead->runAction(headAnimation(hurryHead, urging->line.speaker, kUrgingHead));
    // Runs on the scene rather than the head, so the answer comes even without a head. The urging
    // head talks for 2 × 0.2 × 5 = 2 seconds and is at rest when the answer starts at 2.5.
    runAction(lark::Sequence::create(
        {lark::DelayTime::create(kAnswerDelay),
         lark::CallFunc::create([this, draw] { voiceHurry2(this, draw); })}));
}

// Draws 6 to 11 have no answer and end here in silence.
void GameScene::voiceHurry2(lark::Node* /*node*/, int index) {
    const UrgingLine* urging = urgingLine(index);
    if (urging == nullptr || !urging->answer)
        return;
    lark::Audio::getInstance().playEffect(urging->answer->sound, false, 1.0f, 0.0f, 1.0f);
    if (hurryHead != nullptr)
        hurryHead->runAction(headAnimation(hurryHead, urging->answer->speaker, kAnswerHead));
}
