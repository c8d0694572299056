// The rate dialog over the result of stage 10 on a real game scene: when it comes, what its
// two buttons do, and that taps on its picture never reach the result dialog beneath.
#include "game/dialogs/RateLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/Audio.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/dialogs/ResultLayer.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

constexpr const char* kGo = "images/RateLayer/GoBtn.png";
constexpr const char* kClose = "images/RateLayer/CloseBtn.png";

class RateLayerTest : public larktest::GameSceneTest {
  protected:
    RateLayer* rate() const { return dialog<RateLayer>(); }
    /// Opens stage 10 of a zone of 20 and clears it, with stage `open` the highest open.
    void clearStageTen(int zone, int open, const std::string& language = "TW") {
        // With 40 stages, stage 10 is not the zone's last, so clearing it opens the result and not
        // the finish dialog.
        writeOneCellZone(zone, 40);
        // The record is changed by a difference: to have stage 10 open when the record stands at
        // 11, it adds -1.
        data().setUserStageDiff(zone, open - data().getUserStage(zone));
        openStage(zone, 10);
        data().language = language;
        clearOneCellStage();
    }
    int storeCalls() const {
        int calls = 0;
        // The comparison adds 1 for each matching call and 0 for the others, so calls to other
        // host methods are not counted.
        for (const auto& e : events("host_call"))
            calls += e.text("method") == "DownloadProjectLarkspanCube";
        return calls;
    }
};

// In the rows where open is above stage, the stage is being replayed. Zone and progress vary while
// the outcome follows the stage number alone: 10 shows the dialog, 9 and 11 do not.
TEST_F(RateLayerTest, ComesAfterStageTenInEveryZoneAndOnReplaysNeverOnNineOrEleven) {
    const struct {
        int zone, stage, open;
        bool rate;
    } cases[] = {{1, 10, 10, true}, {2, 10, 10, true},  {3, 10, 25, true}, {2, 10, 11, true},
                 {1, 9, 9, false},  {1, 11, 11, false}, {2, 9, 30, false}, {3, 11, 30, false}};
    for (const auto& c : cases) {
        writeOneCellZone(c.zone, 40);
        data().setUserStageDiff(c.zone, c.open - data().getUserStage(c.zone));
        openStage(c.zone, c.stage);
        clearOneCellStage();
        EXPECT_EQ(dialogs<RateLayer>(), c.rate ? 1 : 0) << c.zone << ":" << c.stage;
        // The result must open in every row; the rate dialog comes in addition to it and never in
        // its place.
        ASSERT_EQ(dialogs<ResultLayer>(), 1) << c.zone << ":" << c.stage;
        if (c.rate) {
            // Above the result: added after it at the same z-order.
            EXPECT_EQ(scene_->getChildren().back(), rate());
            EXPECT_EQ(rate()->getLocalZOrder(), 3);
            EXPECT_TRUE(rate()->isVisible());
        }
    }
}

// Reaches stage 10 first through the Next button and then from outside, so a dialog already shown
// once must not keep the second from coming.
TEST_F(RateLayerTest, ASecondClearOfStageTenInOneVisitShowsItAgain) {
    writeOneCellZone(1, 40);
    data().setUserStageDiff(1, 20);
    openStage(1, 9);
    clearOneCellStage();
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    clearOneCellStage();  // stage 10
    ASSERT_EQ(dialogs<RateLayer>(), 1);
    // The rate dialog has to go first, because its picture covers the result's buttons and takes
    // their taps.
    ASSERT_TRUE(pressButton(kClose));
    ASSERT_TRUE(pressButton("images/BackToChooseStageBtn.png"));
    runFrames(1);
    openStage(1, 10);
    clearOneCellStage();
    EXPECT_EQ(dialogs<RateLayer>(), 1);
}

TEST_F(RateLayerTest, GoOpensTheStorePageAndClosesOnlyTheRateDialog) {
    clearStageTen(2, 10);
    ASSERT_EQ(dialogs<RateLayer>(), 1);
    // Read after the clear, which may itself open a stage, so the later comparison shows only what
    // the Go button does.
    const int open = data().getUserStage(2);
    ASSERT_TRUE(pressButton(kGo));
    EXPECT_EQ(storeCalls(), 1);
    EXPECT_EQ(dialogs<RateLayer>(), 0);
    EXPECT_EQ(dialogs<ResultLayer>(), 1);
    EXPECT_TRUE(scene_->isResultShown);
    // The result is still open beneath, and the music stays paused for as long as it is.
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPaused());
    EXPECT_EQ(data().getUserStage(2), open);
    ASSERT_TRUE(pressButton("images/NextBtn.png"));  // the result's own buttons work again
    EXPECT_FALSE(scene_->isResultShown);
}

TEST_F(RateLayerTest, CloseOnlyClosesIt) {
    clearStageTen(1, 10);
    ASSERT_TRUE(pressButton(kClose));
    // Tells Close from Go: both remove the dialog, but only Go calls the host.
    EXPECT_EQ(storeCalls(), 0);
    EXPECT_EQ(dialogs<RateLayer>(), 0);
    EXPECT_EQ(dialogs<ResultLayer>(), 1);
    EXPECT_TRUE(scene_->isResultShown);
}

TEST_F(RateLayerTest, ItsPictureAndButtonsSitWhereTheyShould) {
    for (const char* language : {"TW", "CN", "EN"}) {
        const std::string code = language;
        clearStageTen(1, 10, code);
        ASSERT_NE(rate(), nullptr);
        // Without this flag the loop would pass silently when no child had the right picture.
        bool pictured = false;
        for (lark::Node* child : rate()->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr &&
                sprite->getImageName() == "images/RateLayer/RateDlg" + code + ".png") {
                pictured = true;
                EXPECT_EQ(sprite->getPosition(), (lark::Vec2{360, 568}));
            }
        }
        EXPECT_TRUE(pictured) << code;
        const bot::BoardView view = bot::look(director().getRunningScene());
        const bot::SeenButton* go = view.button(kGo);
        const bot::SeenButton* close = view.button(kClose);
        ASSERT_NE(go, nullptr);
        ASSERT_NE(close, nullptr);
        // Offsets from the window's centre: Go is centred at (421, 556) and Close at (649, 817).
        EXPECT_EQ(bot::centre(go->rect), (lark::Vec2{360 + 61, 568 - 12}));
        EXPECT_EQ(bot::centre(close->rect), (lark::Vec2{360 + 289, 568 + 249}));
        EXPECT_EQ(go->owner, "RateLayer");
    }
}

// The picture covers the result's Next and Back: a tap on it must not press them.
TEST_F(RateLayerTest, TapsOnThePictureNeverReachTheResultBeneath) {
    clearStageTen(1, 10);
    // Taken once, before any tap. The view lists the result's buttons even though they are
    // covered, which is how their places are found.
    const bot::BoardView view = bot::look(director().getRunningScene());
    for (const char* beneath : {"images/NextBtn.png", "images/BackToChooseStageBtn.png"}) {
        const bot::SeenButton* button = view.button(beneath);
        ASSERT_NE(button, nullptr) << beneath;
        const lark::Vec2 at = bot::centre(button->rect);
        // Taps the bare point, so the touch goes to whatever lies on top there.
        tap(at.x, at.y);
        runFrames(1);
        EXPECT_EQ(dialogs<ResultLayer>(), 1) << beneath;
        // The tap must not close the rate dialog either: only its own buttons do that.
        EXPECT_EQ(dialogs<RateLayer>(), 1) << beneath;
        EXPECT_TRUE(scene_->isResultShown) << beneath;
        EXPECT_EQ(GameScene::getInstance(), scene_) << beneath;
    }
}

// An invisible dialog must neither act on a tap where its Go button was nor hold back taps meant
// for the result beneath it.
TEST_F(RateLayerTest, AHiddenRateDialogTakesNoTaps) {
    clearStageTen(1, 10);
    rate()->setVisible(false);
    const lark::Vec2 go = {360 + 61, 568 - 12};
    tap(go.x, go.y);
    EXPECT_EQ(storeCalls(), 0);
    ASSERT_TRUE(pressButton("images/NextBtn.png"));
    EXPECT_FALSE(scene_->isResultShown);
}

TEST_F(RateLayerTest, WithoutItsPictureTheRequestIsPutInWords) {
    // Removed before the clear, since the dialog looks for its picture while it is being built.
    // Only the English one goes, so the stage is cleared in English.
    std::filesystem::remove(assets() / "images/RateLayer/RateDlgEN.png");
    clearStageTen(1, 10, "EN");
    ASSERT_NE(rate(), nullptr);
    const lark::Label* request = nullptr;
    for (lark::Node* child : rate()->getChildren()) {
        if (auto* label = dynamic_cast<lark::Label*>(child))
            request = label;
    }
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getString(), "Please give up a praise if you have fun, thank you.");
    EXPECT_EQ(request->getPosition(), (lark::Vec2{360, 568 - 133}));
    // In lines that keep inside the window.
    EXPECT_GT(request->getLineCount(), 1);
    // The label's own origin is its lower left corner; from there its width must end within the
    // 720 of the window.
    const lark::Vec2 low = request->convertToWorldSpace({0, 0});
    EXPECT_GE(low.x, 0);
    EXPECT_LE(low.x + request->getContentSize().width, 720);
    // The buttons must work without the picture too.
    ASSERT_TRUE(pressButton(kGo));
    EXPECT_EQ(storeCalls(), 1);
    EXPECT_EQ(dialogs<RateLayer>(), 0);
}

}  // namespace
