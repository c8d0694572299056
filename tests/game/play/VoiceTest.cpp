// The characters' voices on a real game scene with a fixed seed: which line each draw plays,
// who speaks it and who answers, timed by the frames of the sound events; silence under the
// result dialog; the heads' pictures; the urging timer on the frame clock.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

constexpr std::uint32_t kSeed = 20261225;
constexpr int kFramesPerTick = 25 * 60;
constexpr int kAnswerFrames = 150;  // 2.5 s
constexpr const char* kResting = "images/Alpha_108_108.png";

struct UrgingCase {
    int draw;
    const char* line;
    const char* speaker;
    const char* answer;  // null: none
    const char* answerer;
};

// Lines 3 to 5 are answered backwards (206, 205, 204), and the numbers have gaps.
constexpr UrgingCase kUrging[] = {
    {0, "sound/ma101.wav", "ma", "sound/zo201.wav", "zo"},
    {1, "sound/ma102.wav", "ma", "sound/zo202.wav", "zo"},
    {2, "sound/ma103.wav", "ma", "sound/zo203.wav", "zo"},
    {3, "sound/ma104.wav", "ma", "sound/zo206.wav", "zo"},
    {4, "sound/ma105.wav", "ma", "sound/zo205.wav", "zo"},
    {5, "sound/ma106.wav", "ma", "sound/zo204.wav", "zo"},
    {6, "sound/ma108.wav", "ma", nullptr, nullptr},
    {7, "sound/ma109.wav", "ma", nullptr, nullptr},
    {8, "sound/ma110.wav", "ma", nullptr, nullptr},
    {9, "sound/ma111.wav", "ma", nullptr, nullptr},
    {10, "sound/zo209.wav", "zo", nullptr, nullptr},
    {11, "sound/zo210.wav", "zo", nullptr, nullptr},
    {12, "sound/gm301.wav", "gm", "sound/zo213.wav", "zo"},
    {13, "sound/gm302.wav", "gm", "sound/ma114.wav", "ma"},
};

constexpr std::pair<const char*, const char*> kHintLines[] = {
    {"sound/zoHint01.wav", "zo"}, {"sound/zoHint02.wav", "zo"}, {"sound/zoHint03.wav", "zo"},
    {"sound/gmHint04.wav", "gm"}, {"sound/gmHint05.wav", "gm"}, {"sound/gmHint06.wav", "gm"},
    {"sound/maHint07.wav", "ma"}, {"sound/maHint08.wav", "ma"}, {"sound/maHint09.wav", "ma"},
};

/// The character whose head a picture shows ("" for any other picture).
std::string headOf(const lark::Sprite* head) {
    const std::string picture = head->getImageName();
    for (const char* who : {"ma", "zo", "gm"}) {
        const std::string prefix = std::string("images/") + who + "Head";
        if (picture == prefix + "1.png" || picture == prefix + "2.png")
            return who;
    }
    return "";
}

bool isUrgingLine(const std::string& file) {
    for (const UrgingCase& c : kUrging) {
        if (file == c.line)
            return true;
    }
    return false;
}

class VoiceTest : public larktest::GameSceneTest {
  protected:
    /// Opens a stage and seeds the game's random source; `mirror` then draws what it draws.
    void openSeeded(int stage, std::uint32_t seed) {
        openStage(1, stage);
        director().getRandom().seed(seed);
        mirror_ = lark::Random(seed);
        openedAt_ = director().getTotalFrames();
    }
    int nextDraw(int count) { return mirror_.next() % count; }
    /// Frame of the n-th urging tick (from 1) after the stage was opened.
    std::uint64_t tickFrame(int n) const {
        return openedAt_ + firstTickOffset_ + static_cast<std::uint64_t>(n - 1) * kFramesPerTick;
    }
    /// Runs frames up to and including `frame`.
    void runUntil(std::uint64_t frame) {
        while (director().getTotalFrames() < frame)
            runFrames(1);
    }
    std::vector<std::pair<std::uint64_t, std::string>> urgingLines() const {
        std::vector<std::pair<std::uint64_t, std::string>> lines;
        for (const auto& e : effectsStartingWith("sound/")) {
            if (isUrgingLine(e.second))
                lines.push_back(e);
        }
        return lines;
    }

    lark::Random mirror_;
    std::uint64_t openedAt_ = 0;
    // The timer starts with the scene, before openStage's two frames; the first of them has
    // no time step.
    std::uint64_t firstTickOffset_ = kFramesPerTick - 1;
};

TEST_F(VoiceTest, EachUrgingDrawPlaysItsLineSpeakerAndAnswerOnTime) {
    writeOneCellZone(1, 1);
    openSeeded(1, kSeed);
    std::map<int, int> seen;
    for (int tick = 1; seen.size() < std::size(kUrging); ++tick) {
        ASSERT_LE(tick, 80) << "the seed should show every draw within 80 ticks";
        const UrgingCase& c = kUrging[nextDraw(14)];
        ++seen[c.draw];
        const std::uint64_t at = tickFrame(tick);
        runUntil(at - 1);
        const std::size_t before = effectsStartingWith("sound/").size();
        runFrames(1);
        const auto played = effectsStartingWith("sound/");
        ASSERT_EQ(played.size(), before + 1) << "tick " << tick;
        EXPECT_EQ(played.back(), std::make_pair(at, std::string(c.line))) << "tick " << tick;
        runFrames(1);
        EXPECT_EQ(headOf(scene_->hurryHead), c.speaker) << c.line;
        EXPECT_TRUE(scene_->hurryHead->isVisible());
        runUntil(at + 2 * 60 + 1);  // 0.2 s a picture, five times
        EXPECT_EQ(scene_->hurryHead->getImageName(), kResting) << c.line;

        runUntil(at + kAnswerFrames);
        const auto later = effectsStartingWith("sound/");
        if (c.answer == nullptr) {
            EXPECT_EQ(later.size(), before + 1) << c.line;
            continue;
        }
        ASSERT_EQ(later.size(), before + 2) << c.line;
        EXPECT_EQ(later.back(), std::make_pair(at + kAnswerFrames, std::string(c.answer)));
        runFrames(1);
        EXPECT_EQ(headOf(scene_->hurryHead), c.answerer) << c.answer;
        runUntil(at + kAnswerFrames + 144 + 1);  // 0.2 s a picture, six times
        EXPECT_EQ(scene_->hurryHead->getImageName(), kResting) << c.answer;
    }
}

TEST_F(VoiceTest, TheHeadAlternatesItsTwoPicturesWhileItSpeaks) {
    writeOneCellZone(1, 1);
    // A seed whose first urging line is draw 13: gm speaks, ma answers.
    std::uint32_t seed = 1;
    while (lark::Random(seed).next() % 14 != 13)
        ++seed;
    openSeeded(1, seed);
    const std::uint64_t at = tickFrame(1);
    std::vector<std::string> pictures;
    runUntil(at);
    for (int frame = 0; frame < 2 * 60; frame += 12) {
        runFrames(frame == 0 ? 1 : 12);
        pictures.push_back(scene_->hurryHead->getImageName());
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i], i % 2 == 0 ? "images/gmHead1.png" : "images/gmHead2.png") << i;
    }
    runUntil(at + kAnswerFrames + 1);
    EXPECT_EQ(scene_->hurryHead->getImageName(), "images/maHead1.png");
    runFrames(12);
    EXPECT_EQ(scene_->hurryHead->getImageName(), "images/maHead2.png");
}

TEST_F(VoiceTest, NoUrgingWithTheResultOpenAndAgainFromTheTickAfterNext) {
    writeOneCellZone(1, 3);
    openSeeded(1, kSeed);
    clearOneCellStage();
    ASSERT_TRUE(scene_->isResultShown);
    runUntil(tickFrame(2) + kAnswerFrames);
    EXPECT_TRUE(urgingLines().empty());
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    ASSERT_FALSE(scene_->isResultShown);
    runUntil(tickFrame(3) - 1);
    EXPECT_TRUE(urgingLines().empty());
    runFrames(1);
    const auto lines = urgingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, tickFrame(3));
}

TEST_F(VoiceTest, AnAnswerStillComesAfterTheStageIsWonMeanwhile) {
    writeOneCellZone(1, 3);
    std::uint32_t seed = 1;
    while (lark::Random(seed).next() % 14 != 0)
        ++seed;
    openSeeded(1, seed);
    runUntil(tickFrame(1));
    clearOneCellStage();
    ASSERT_TRUE(scene_->isResultShown);
    runUntil(tickFrame(1) + kAnswerFrames);
    const auto played = effectsStartingWith("sound/zo201");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, tickFrame(1) + kAnswerFrames);
}

// An index from elsewhere than the urging draw must never reach past the table.
TEST_F(VoiceTest, TheAnswerStepPlaysOnlyTheAnswersOfItsTable) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    const int silent[] = {INT_MIN, -14, -1, 6, 7, 8, 9, 10, 11, 14, 15, 1000, INT_MAX};
    for (const int index : silent) {
        lark::EventLog::getInstance().clear();
        scene_->voiceHurry2(scene_, index);
        runFrames(1);
        EXPECT_TRUE(effectsStartingWith("sound/").empty()) << index;
        EXPECT_EQ(scene_->hurryHead->getImageName(), kResting) << index;
    }
    for (const UrgingCase& c : kUrging) {
        if (c.answer == nullptr)
            continue;
        lark::EventLog::getInstance().clear();
        scene_->voiceHurry2(scene_, c.draw);
        runFrames(1);
        const auto played = effectsStartingWith("sound/");
        ASSERT_EQ(played.size(), 1u) << c.draw;
        EXPECT_EQ(played[0].second, c.answer);
        EXPECT_EQ(headOf(scene_->hurryHead), c.answerer) << c.draw;
        runSeconds(2.5);
    }
}

TEST_F(VoiceTest, UrgingGoesOnBehindTheFinishDialog) {
    writeOneCellZone(1, 20);
    data().setUserStageDiff(1, 19);
    openSeeded(20, kSeed);
    clearOneCellStage();
    ASSERT_FALSE(scene_->isResultShown);
    ASSERT_EQ(scene_->gameStatus, GameStatus::Playing);  // the last stage again, beneath
    runUntil(tickFrame(1));
    const auto lines = urgingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, tickFrame(1));
}

TEST_F(VoiceTest, EachHintLineShowsItsSpeakerUpperLeftForEightTenths) {
    writeOneCellZone(1, 1);
    data().setUserCoinDiff(1000);
    openSeeded(1, kSeed);
    scene_->menuOnBtnSound(nullptr);  // muted lines still play, and the heads still move
    ASSERT_EQ(lark::Audio::getInstance().getEffectsVolume(), 0.0f);
    lark::Sprite* head = scene_->hintHead;
    EXPECT_FALSE(head->isVisible());
    EXPECT_EQ(head->getPosition(), (lark::Vec2{360 - 290, 568 + 417}));
    std::map<int, int> seen;
    for (int press = 0; seen.size() < std::size(kHintLines); ++press) {
        ASSERT_LT(press, 40);
        const int draw = nextDraw(9);
        ++seen[draw];
        lark::EventLog::getInstance().clear();
        scene_->voiceHint();
        const std::uint64_t at = director().getTotalFrames();
        const auto played = effectsStartingWith("sound/");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].second, kHintLines[draw].first);
        EXPECT_TRUE(head->isVisible());
        runFrames(1);
        EXPECT_EQ(head->getImageName(),
                  std::string("images/") + kHintLines[draw].second + "Head1.png");
        runFrames(6);
        EXPECT_EQ(head->getImageName(),
                  std::string("images/") + kHintLines[draw].second + "Head2.png");
        runUntil(at + 47);
        EXPECT_TRUE(head->isVisible()) << draw;
        runFrames(1);  // 0.8 s
        EXPECT_FALSE(head->isVisible()) << draw;
        EXPECT_EQ(head->getImageName(), kResting);
    }
    // Drawn from the game's one source: the urging timer's draws follow the hint draws.
    runUntil(tickFrame(1));
    const auto lines = urgingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, kUrging[nextDraw(14)].line);
}

TEST_F(VoiceTest, ASecondHintLineCutsTheFirstHeadShortButNotItsSound) {
    writeOneCellZone(1, 1);
    // A seed whose first two hint lines have different speakers.
    std::uint32_t seed = kSeed;
    auto speakers = [](std::uint32_t s) {
        lark::Random r(s);
        const int a = r.next() % 9;
        return std::string(kHintLines[a].second) + kHintLines[r.next() % 9].second;
    };
    while (speakers(seed).substr(0, 2) == speakers(seed).substr(2))
        ++seed;
    openSeeded(1, seed);
    const int a = nextDraw(9);
    const int b = nextDraw(9);
    lark::Sprite* head = scene_->hintHead;
    scene_->voiceHint();
    runSeconds(0.5);
    scene_->voiceHint();
    const std::uint64_t at = director().getTotalFrames();
    runFrames(1);
    EXPECT_EQ(headOf(head), kHintLines[b].second);
    runUntil(at + 47);
    EXPECT_TRUE(head->isVisible());
    runFrames(1);
    EXPECT_FALSE(head->isVisible());
    const auto played = effectsStartingWith("sound/");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].second, kHintLines[a].first);
    EXPECT_EQ(played[1].second, kHintLines[b].first);
}

// Time in the background is not played back as a burst of lines on return.
TEST_F(VoiceTest, TimeInTheBackgroundIsNotPlayedBack) {
    writeOneCellZone(1, 1);
    openSeeded(1, kSeed);
    runSeconds(20);
    director().stopAnimation();
    advanceClockOnly(600);  // ten minutes away: 24 ticks' worth
    runFrames(60);          // no frames while stopped
    director().startAnimation();
    runSeconds(4.9);  // five seconds of play were still owed
    EXPECT_TRUE(urgingLines().empty());
    runSeconds(0.2);
    EXPECT_EQ(urgingLines().size(), 1u);
}

TEST_F(VoiceTest, AStalledFrameBringsAtMostOneLine) {
    writeOneCellZone(1, 1);
    openSeeded(1, kSeed);
    runUntil(tickFrame(1) - 6);
    advanceClockOnly(100);
    runFrames(1);
    EXPECT_EQ(urgingLines().size(), 1u);
    runSeconds(24);
    EXPECT_EQ(urgingLines().size(), 1u);  // the missed ticks are not owed
    runSeconds(1);
    EXPECT_EQ(urgingLines().size(), 2u);
}

}  // namespace
