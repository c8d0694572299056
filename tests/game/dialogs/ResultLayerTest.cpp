// The result dialog over a real game scene: modal for touches whatever its picture, and its
// two ways out reported to the scene that owns it.
#include "game/dialogs/ResultLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/Audio.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

class ResultLayerTest : public larktest::GameSceneTest {};

// With the picture missing (a language without one) the backdrop button is gone too; the
// board beneath must still be out of reach, or the next stage is cleared and dialogs stack.
TEST_F(ResultLayerTest, TakesEveryTouchWhetherOrNotItsPictureLoaded) {
    for (const char* language : {"TW", "XX"}) {
        writeOneCellZone(1, 5);
        openStage(1, 1);
        data().language = language;
        clearOneCellStage();
        ASSERT_EQ(dialogs<ResultLayer>(), 1) << language;
        ASSERT_EQ(scene_->gameStatus, GameStatus::Playing) << language;  // stage 2, beneath
        const lark::Vec2 before = piece(101)->getPosition();

        clearOneCellStage();
        EXPECT_EQ(piece(101)->getPosition(), before) << language;
        EXPECT_EQ(scene_->gameStatus, GameStatus::Playing) << language;
        EXPECT_EQ(dialogs<ResultLayer>(), 1) << language;
        EXPECT_EQ(data().currentStage, 2) << language;
    }
}

TEST_F(ResultLayerTest, ButtonsStillWorkAboveTheShield) {
    writeOneCellZone(1, 5);
    openStage(1, 1);
    data().language = "XX";
    clearOneCellStage();
    ASSERT_EQ(dialogs<ResultLayer>(), 1);
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    EXPECT_EQ(dialogs<ResultLayer>(), 0);
    EXPECT_FALSE(scene_->isResultShown);
    movePieceTo(101, 11, 0);  // the stage beneath is playable again
    runSeconds(0.4);
    EXPECT_EQ(dialogs<ResultLayer>(), 1);
    EXPECT_EQ(data().currentStage, 3);
}

/// Counts what a dialog reports, and what the scene it lies on looks like meanwhile.
struct Owner : ResultListener {
    int next = 0;
    int back = 0;
    void onResultNext() override { ++next; }
    void onResultBack() override { ++back; }
};

TEST_F(ResultLayerTest, ReportsNextAndBackToItsOwnerOnly) {
    const struct {
        const char* button;
        int next, back;
    } cases[] = {{"images/NextBtn.png", 1, 0}, {"images/BackToChooseStageBtn.png", 0, 1}};
    for (const auto& c : cases) {
        writeOneCellZone(1, 1);
        openStage(1, 1);
        Owner owner;
        lark::Audio::getInstance().pauseBackgroundMusic();
        auto* dialog = ResultLayer::CreateLayer(&owner);
        ASSERT_NE(dialog, nullptr);
        scene_->addChild(dialog, 3);
        scene_->isResultShown = true;  // the scene is not the owner here: it must hear nothing
        runFrames(1);
        ASSERT_TRUE(pressButton(c.button)) << c.button;
        EXPECT_EQ(owner.next, c.next) << c.button;
        EXPECT_EQ(owner.back, c.back) << c.button;
        EXPECT_EQ(dialogs<ResultLayer>(), 0) << c.button;
        EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying()) << c.button;
        EXPECT_TRUE(scene_->isResultShown) << c.button;
        EXPECT_EQ(GameScene::getInstance(), scene_) << c.button;  // no scene change of its own
    }
}

TEST_F(ResultLayerTest, WithoutAnOwnerItStillCloses) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    auto* dialog = ResultLayer::CreateLayer(nullptr);
    ASSERT_NE(dialog, nullptr);
    scene_->addChild(dialog, 3);
    runFrames(1);
    ASSERT_TRUE(pressButton("images/BackToChooseStageBtn.png"));
    runFrames(1);
    EXPECT_EQ(dialogs<ResultLayer>(), 0);
    EXPECT_EQ(GameScene::getInstance(), scene_);
}

}  // namespace
