// The finish dialog over a real game scene: opened by the zone's last stage instead of the
// result, in the player's language, animated for as long as it shows, taking every tap that
// would reach the board, and leading to the zone selection.
#include "game/dialogs/FinishLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/services/Audio.h"
#include "engine/ui/Sprite.h"
#include "game/dialogs/ResultLayer.h"
#include "game/flow/Navigation.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

constexpr const char* kFirstPicture = "images/FinishLayer/FinishLayer1.png";
constexpr const char* kSecondPicture = "images/FinishLayer/FinishLayer2.png";

// Opens the dialog by really clearing a stage, and finds its parts among its direct children by
// image name.
class FinishLayerTest : public larktest::GameSceneTest {
  protected:
    /// Opens the zone's last stage as the highest open one and clears it.
    FinishLayer* clearLastStage(int stages, const std::string& language) {
        writeOneCellZone(1, stages);
        // The setter takes a difference, so the wanted value minus the present one is passed. With
        // 20 stages and a record at 21 from an earlier clear, it adds -1.
        data().setUserStageDiff(1, stages - data().getUserStage(1));
        openStage(1, stages);
        // Set before the clear, because the dialog is created during it and picks its pictures by
        // the language of that moment.
        data().language = language;
        clearOneCellStage();
        return dialog<FinishLayer>();
    }
    // Returns the matches in child order, which the star test relies on to pair left with right.
    // Without an open dialog the list is empty.
    std::vector<lark::Sprite*> sprites(const std::string& picture) const {
        std::vector<lark::Sprite*> found;
        if (dialog<FinishLayer>() == nullptr)
            return found;
        for (lark::Node* child : dialog<FinishLayer>()->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && sprite->getImageName() == picture)
                found.push_back(sprite);
        }
        return found;
    }
    // Matches by prefix because the image name changes as the picture alternates; the prefix
    // leaves out the stars, message and title. Unlike sprites(), it needs the dialog to be open.
    lark::Sprite* picture() const {
        for (lark::Node* child : dialog<FinishLayer>()->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && sprite->getImageName().starts_with("images/FinishLayer/Fin"))
                return sprite;
        }
        return nullptr;
    }
};

// Clears stage 20 once for each language in the same test, so it also shows that the dialog can be
// opened again after an earlier one.
TEST_F(FinishLayerTest, TheLastStageOpensItInsteadOfTheResultInEachLanguage) {
    for (const char* language : {"TW", "CN", "EN"}) {
        const std::string code = language;
        FinishLayer* finish = clearLastStage(20, code);
        ASSERT_NE(finish, nullptr) << code;
        EXPECT_EQ(dialog<ResultLayer>(), nullptr) << code;
        EXPECT_FALSE(scene_->isResultShown) << code;
        EXPECT_EQ(finish->getLocalZOrder(), 3);
        EXPECT_TRUE(finish->isVisible());
        EXPECT_EQ(data().getUserStage(1), 21) << code;  // one past the last stage
        EXPECT_EQ(data().currentStage, 20) << code;     // and the last stage again beneath
        EXPECT_EQ(scene_->gameStatus, GameStatus::Playing) << code;
        EXPECT_TRUE(lark::Audio::getInstance().isMusicPaused()) << code;

        const auto message = sprites("images/FinishLayer/Msg" + code + ".png");
        const auto title = sprites("images/FinishLayer/Title" + code + ".png");
        ASSERT_EQ(message.size(), 1u) << code;
        ASSERT_EQ(title.size(), 1u) << code;
        // Positions are written as offsets from the centre of the 720 by 1136 window, (360, 568);
        // the message is thus centred at (360, 723).
        EXPECT_EQ(message[0]->getPosition(), (lark::Vec2{360, 568 + 155}));
        EXPECT_EQ(title[0]->getPosition(), (lark::Vec2{360, 568 + 361}));
        EXPECT_EQ(message[0]->getLocalZOrder(), 2);
        EXPECT_EQ(title[0]->getLocalZOrder(), 2);
        const bot::BoardView view = bot::look(director().getRunningScene());
        const bot::SeenButton* button = view.button("images/FinishLayer/BackBtn" + code + ".png");
        ASSERT_NE(button, nullptr) << code;
        EXPECT_EQ(bot::centre(button->rect), (lark::Vec2{360, 568 - 72}));
        EXPECT_EQ(button->owner, "FinishLayer");
    }
}

// Stage 20 ends the first page but not the zone, so it must open the ordinary result. Only stage
// 40, twenty times two pages, opens the finish dialog.
TEST_F(FinishLayerTest, OnlyTheStageAtTwentyTimesThePagesFinishesTheZone) {
    writeOneCellZone(1, 40);  // two pages
    data().setUserStageDiff(1, 39);
    const struct {
        int stage;
        bool finish;
    } cases[] = {{20, false}, {39, false}, {40, true}};
    for (const auto& c : cases) {
        openStage(1, c.stage);
        clearOneCellStage();
        EXPECT_EQ(dialog<FinishLayer>() != nullptr, c.finish) << c.stage;
        EXPECT_EQ(dialog<ResultLayer>() != nullptr, !c.finish) << c.stage;
        // An ordinary clear has already moved on to the next stage, so 20 becomes 21, while
        // finishing the zone stays at 40.
        EXPECT_EQ(data().currentStage, c.finish ? c.stage : c.stage + 1) << c.stage;
    }
}

TEST_F(FinishLayerTest, ItsButtonLeadsToTheZoneSelection) {
    clearLastStage(20, "EN");
    ASSERT_TRUE(pressButton("images/FinishLayer/BackBtnEN.png"));
    // The scene change takes effect in the frame after the press, so the checks wait for it.
    runFrames(1);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    EXPECT_EQ(shownLayer(), "ZoneScene");
}

// The dialog is built by hand here, with a callback that only counts, to separate what the dialog
// does itself from what its owner does.
TEST_F(FinishLayerTest, WithoutAWayOutTheButtonOnlyCloses) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    data().language = "TW";
    int calls = 0;
    FinishLayer* finish = FinishLayer::CreateLayer([&calls] { ++calls; });
    ASSERT_NE(finish, nullptr);
    scene_->addChild(finish, 3);
    runFrames(1);
    ASSERT_TRUE(pressButton("images/FinishLayer/BackBtnTW.png"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog<FinishLayer>(), nullptr);
    EXPECT_EQ(GameScene::getInstance(), scene_);  // the way out is the caller's to take

    // With no callback given, closing must still remove the dialog and must not try to call
    // anything.
    FinishLayer* silent = FinishLayer::CreateLayer({});
    ASSERT_NE(silent, nullptr);
    scene_->addChild(silent, 3);
    runFrames(1);
    // Called directly with a null sender, so the handler must not depend on which button sent it.
    silent->menuOnBtnClose(nullptr);
    runFrames(1);
    EXPECT_EQ(dialog<FinishLayer>(), nullptr);
    EXPECT_EQ(GameScene::getInstance(), scene_);
}

// A repeat count near the largest unsigned value wraps to nothing in an int: the picture must
// alternate however long the dialog is left open.
TEST_F(FinishLayerTest, ThePictureAlternatesEveryFifthOfASecondForever) {
    clearLastStage(20, "TW");
    lark::Sprite* shown = picture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPosition(), (lark::Vec2{360, 568}));
    EXPECT_EQ(shown->getContentSize(), (lark::Size{720, 1136}));
    // A quarter of an hour is 900 seconds, or 54000 frames at 60 a second, run before the second
    // round of checks.
    for (const double hours : {0.0, 0.25}) {
        runSeconds(hours * 3600);
        const std::uint64_t start = lark::Director::getInstance()->getTotalFrames();
        // Find the frame the second picture comes, then check whole cycles after it.
        int wait = 0;
        // A whole cycle is 24 frames, 12 for each picture, so the second one must come within 30.
        // If it never does, the last test of the condition leaves wait at 31 and the assertion
        // below fails.
        while (shown->getImageName() != kSecondPicture && wait++ < 30)
            runFrames(1);
        ASSERT_LT(wait, 30) << "at " << hours << " h, from frame " << start;
        for (int half = 0; half < 6; ++half) {
            const char* expected = half % 2 == 0 ? kSecondPicture : kFirstPicture;
            // Looks in the middle of each 12-frame half, at frames 6, 18, 30 and so on after the
            // change, so that a frame of rounding at the edges does not matter.
            runFrames(6);
            EXPECT_EQ(shown->getImageName(), expected) << hours << " h, half " << half;
            runFrames(6);
        }
    }
}

// No frame is run between adding the dialog and the first scale check, so the stars are still at
// their starting size there.
TEST_F(FinishLayerTest, EightStarsPulseAndTheRightFourMirrorTheLeft) {
    writeOneCellZone(1, 1);
    openStage(1, 1);
    data().language = "TW";
    FinishLayer* finish = FinishLayer::CreateLayer({});
    ASSERT_NE(finish, nullptr);
    scene_->addChild(finish, 3);
    const auto stars = sprites("images/FinishLayer/Star.png");
    ASSERT_EQ(stars.size(), 8u);
    // Offsets from the window's centre. The first star lies at (108, 541), and its mirror image at
    // (720 - 108, 541) = (612, 541).
    const lark::Vec2 left[] = {{-252, -27}, {-299, 185}, {-299, 423}, {-104, 508}};
    for (std::size_t i = 0; i < 4; ++i) {
        const lark::Vec2 at = left[i] + lark::Vec2{360, 568};
        EXPECT_EQ(stars[i]->getPosition(), at) << i;
        EXPECT_FALSE(stars[i]->isFlippedX()) << i;
        EXPECT_EQ(stars[i + 4]->getPosition(), (lark::Vec2{720 - at.x, at.y})) << i;
        EXPECT_TRUE(stars[i + 4]->isFlippedX()) << i;
    }
    // Drawn over the picture, beneath the words.
    lark::Sprite* shown = picture();
    const auto& children = dialog<FinishLayer>()->getChildren();
    // Gives the index among the children. Of nodes with the same z-order the later one is drawn on
    // top, so a star must have the higher index.
    const auto placeOf = [&](const lark::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    for (const lark::Sprite* star : stars) {
        EXPECT_EQ(star->getLocalZOrder(), 0);
        EXPECT_GT(placeOf(star), placeOf(shown));
    }
    // From scale 1: 0.8 in 0.3 s, then 1.2 in 0.3 s, and again.
    const float expected[] = {0.9f, 0.8f, 1.0f, 1.2f, 1.0f, 0.8f, 1.0f, 1.2f};
    for (const lark::Sprite* star : stars)
        EXPECT_EQ(star->getScaleX(), 1.0f);
    for (const float scale : expected) {
        runFrames(9);
        for (const lark::Sprite* star : stars) {
            EXPECT_NEAR(star->getScaleX(), scale, 0.001f);
            EXPECT_NEAR(star->getScaleY(), scale, 0.001f);
        }
    }
}

// Tries the board first, then the controls around it, and checks the effect that each would have
// had.
TEST_F(FinishLayerTest, NothingBeneathItMovesTurnsOrBuys) {
    clearLastStage(20, "TW");
    const int coins = data().getUserCoin();
    const lark::Vec2 start = piece(101)->getPosition();
    tapPiece(101);
    dragPiece(101, 0, -300);
    EXPECT_EQ(piece(101)->getPosition(), start);
    EXPECT_EQ(piece(101)->getRotation(), 0);
    // Taps bare window points instead of pressing buttons by name, so that the touch has to pass
    // the dialog as a player's would.
    for (const lark::Vec2 control : {lark::Vec2{360 - 295, 568 - 418},     // hint
                                     lark::Vec2{360 - 310, 568 + 525},     // back
                                     lark::Vec2{360 + 186, 568 + 524}}) {  // music
        tap(control.x, control.y);
    }
    runFrames(1);
    // Taken after the clear, so any reward for it is already in the earlier figure and only a
    // bought hint could change it.
    EXPECT_EQ(data().getUserCoin(), coins);
    EXPECT_EQ(scene_->getPlay().hintsUsed(), 0);
    EXPECT_EQ(scene_->getChildByTag(301), nullptr);
    EXPECT_EQ(GameScene::getInstance(), scene_);
    EXPECT_EQ(data().getIsMusicOn(), 1);
}

// Back over it does what its button does, never the game's own Back beneath it (to the stage
// selection, with the music paused).
TEST_F(FinishLayerTest, TheBackKeyOverItLeadsToTheZoneSelectionAsItsButtonDoes) {
    clearLastStage(20, "TW");
    pressBack();
    runFrames(1);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    EXPECT_EQ(shownLayer(), "ZoneScene");
    // The music is paused while the dialog shows, so finding it running again tells this way out
    // from the game's own Back.
    EXPECT_FALSE(lark::Audio::getInstance().isMusicPaused());
}

}  // namespace
