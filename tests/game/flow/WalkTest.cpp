// A player's walk through every screen, from the launch to the exit, with buttons found by
// their pictures and pressed through the touch path, and with the Back key.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

class WalkTest : public larktest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        larktest::copyTitleAssets(assets());
        GameData::getInstance()->language = "NONE";  // a fresh run: the title settles it
        for (int zone = 1; zone <= 3; ++zone)
            writeOneCellZone(zone, 40);
    }
    /// Presses a button by its picture and runs the frame that changes the scene.
    void press(const std::string& picture) {
        pressButton(picture);
        runFrames(1);
    }
    void back() {
        pressBack();
        runFrames(1);
    }
    /// Taps the i-th stage of the page shown, once the strip has settled.
    void tapStage(std::size_t index) {
        runSeconds(0.6);
        const auto buttons = stageButtonsOnScreen();
        ASSERT_EQ(buttons.size(), 20u);
        const lark::Vec2 at = bot::centre(buttons[index].rect);
        tap(at.x, at.y);
        runFrames(2);
    }
};

TEST_F(WalkTest, EveryScreenByTouchesAndByTheBackKeyThenTheExit) {
    setProgress(2, 23);  // the normal zone's walk opens on its second page
    director().runWithScene(createFirstScene({}));
    runSeconds(2);  // past the logo
    ASSERT_EQ(shownLayer(), "StartScene");

    // By touches: title, zone, stage, game, and the Back buttons all the way up.
    press("images/StartBtnTW.png");
    ASSERT_EQ(shownLayer(), "ZoneScene");
    press("images/ZoneBtn1TW.png");
    ASSERT_EQ(shownLayer(), "StageScene");
    tapStage(0);
    ASSERT_EQ(shownLayer(), "GameScene");
    EXPECT_EQ(GameData::getInstance()->currentZone, 1);
    EXPECT_EQ(GameData::getInstance()->currentStage, 1);
    runFrames(1);
    press("images/BackBtn.png");
    ASSERT_EQ(shownLayer(), "StageScene");
    press("images/BackBtn.png");
    ASSERT_EQ(shownLayer(), "ZoneScene");
    press("images/BackBtn.png");
    ASSERT_EQ(shownLayer(), "StartScene");

    // By the Back key, from a stage deep in another zone.
    press("images/StartBtnTW.png");
    press("images/ZoneBtn2TW.png");
    ASSERT_EQ(shownLayer(), "StageScene");
    tapStage(2);  // stage 23, the highest open one, on the page it opened on
    ASSERT_EQ(shownLayer(), "GameScene");
    EXPECT_EQ(GameData::getInstance()->currentZone, 2);
    EXPECT_EQ(GameData::getInstance()->currentStage, 23);
    runFrames(1);
    back();
    ASSERT_EQ(shownLayer(), "StageScene");
    back();
    ASSERT_EQ(shownLayer(), "ZoneScene");
    back();
    ASSERT_EQ(shownLayer(), "StartScene");
    EXPECT_FALSE(director().isEnded());
    back();
    EXPECT_TRUE(director().isEnded());
}

}  // namespace
