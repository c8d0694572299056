// The Back key over every dialog of every screen, through the director's input path: it
// closes the topmost dialog as that dialog's own button would, and only a Back with no dialog
// left acts on the screen beneath.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/coins/FreeCoinLayer.h"
#include "game/dialogs/SettingLayer.h"
#include "game/flow/Navigation.h"
#include "game/record/FreeCoins.h"
#include "game/record/GameData.h"
#include "game/screens/StartScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/screens/TitleFixture.h"
#include "tests/support/StoredOnDisk.h"

namespace {

namespace fs = std::filesystem;

class BackKeyTest : public larktest::ScreenTest {
  public:
    // What the table's openers use.
    using EngineTest::setNow;
    using GameSceneTest::clearOneCellStage;
    using GameSceneTest::openStage;
    using ScreenTest::openStages;
    using ScreenTest::openZones;
    using ScreenTest::pressButton;

  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        larktest::copyTitleAssets(assets());
        fs::copy(fs::path(LARKSPAN_ASSET_DIR) / "images/FreeCoinLayer",
                 assets() / "images/FreeCoinLayer",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (int zone = 1; zone <= 3; ++zone)
            writeOneCellZone(zone, 20);
    }

  public:
    void openTitle() {
        director().runWithScene(createTitleScene());
        runSeconds(2);  // past the logo
    }

  protected:
    /// Whether a visible sprite or button shows this picture on the running scene.
    bool shows(const std::string& picture) { return !pictures(picture).empty(); }
    /// Back through the input path, then the frame that changes the scene.
    void back() {
        pressBack();
        runFrames(1);
    }
    /// Closes every message box with Enter, as a player would; how many there were.
    int closeBoxes() {
        int closed = 0;
        for (; lark::messageBoxes().isShowing() && closed < 10; ++closed)
            pressKey(lark::KeyCode::Enter);
        return closed;
    }
    int coinsOnDisk() const { return larktest::storedInteger(dataDir(), "iUserCoin", 300); }
};

struct BackCase {
    /// The case's name in the test's name.
    const char* name;
    /// Shows the screen and opens the dialog on it through its buttons.
    void (*open)(BackKeyTest&);
    /// A picture only the dialog shows.
    const char* dialog;
    /// The layer shown after the first Back: the screen beneath, or where the button leads.
    const char* afterFirst;
    /// The message boxes the close brings.
    int boxes;
    /// The layer shown after a second Back; "" when it ends the app.
    const char* afterSecond;
};

/// Names a case in the test's output by its name, not its bytes.
void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class BackOverADialogTest : public BackKeyTest, public testing::WithParamInterface<BackCase> {};

const BackCase kDialogs[] = {
    {"SettingsOnTheTitle",
     [](BackKeyTest& t) {
         t.openTitle();
         t.pressButton("images/SettingDlg/SettingBtn.png");
     },
     "images/SettingDlg/SettingDlg.png", "StartScene", 0, ""},
    {"FreeCoinsOnTheTitle",
     [](BackKeyTest& t) {
         t.openTitle();
         t.pressButton("images/MoreGameLayer/share_BtnTW.png");
         t.pressButton("images/FreeCoinLayer/Share/LikeBtn.png");
     },
     "images/FreeCoinLayer/FreeCoinDlg.png", "StartScene", 1, ""},
    {"ShopOnTheZones",
     [](BackKeyTest& t) {
         t.openZones();
         t.pressButton("images/MoneyBG.png");
     },
     "images/ShopPageTW.png", "ZoneScene", 0, "StartScene"},
    {"ShopOnTheStages",
     [](BackKeyTest& t) {
         t.openStages(1);
         t.pressButton("images/MoneyBG.png");
     },
     "images/ShopPageTW.png", "StageScene", 0, "ZoneScene"},
    {"ShopInAStage",
     [](BackKeyTest& t) {
         t.openStage(1, 2);
         t.pressButton("images/MoneyBG.png");
     },
     "images/ShopPageTW.png", "GameScene", 0, "StageScene"},
    {"ExhibitionNoticeOnTheZones",
     [](BackKeyTest& t) {
         t.setNow("2016-03-15T10:00:00");
         t.openZones();
     },
     "images/MsgDlgTW.png", "ZoneScene", 0, "StartScene"},
    {"TrainingOnTheFirstStage",
     [](BackKeyTest& t) {
         lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 0);
         t.openStage(1, 1);
     },
     "images/Training.png", "GameScene", 0, "StageScene"},
    {"RateOverTheResult",
     [](BackKeyTest& t) {
         t.openStage(1, 10);
         t.clearOneCellStage();
     },
     "images/RateLayer/RateDlgTW.png", "GameScene", 0, "StageScene"},
    // Its button leads on, and the screen beneath goes with it.
    {"FinishOnTheLastStage",
     [](BackKeyTest& t) {
         t.openStage(1, 20);
         t.clearOneCellStage();
     },
     "images/FinishLayer/FinishLayer1.png", "ZoneScene", 0, "StartScene"},
    // Not one Back closes: it does the game's Back, to the stage selection.
    {"Result",
     [](BackKeyTest& t) {
         t.openStage(1, 3);
         t.clearOneCellStage();
     },
     "images/ResultDlgTW.png", "StageScene", 0, "ZoneScene"},
};

TEST_P(BackOverADialogTest, ClosesItAsItsButtonWouldAndOnlyASecondBackActsOnTheScreen) {
    const BackCase& c = GetParam();
    c.open(*this);
    runFrames(1);
    ASSERT_TRUE(shows(c.dialog));
    ASSERT_FALSE(lark::messageBoxes().isShowing());
    back();
    EXPECT_FALSE(shows(c.dialog));
    EXPECT_EQ(shownLayer(), c.afterFirst);
    EXPECT_FALSE(director().isEnded());
    EXPECT_EQ(closeBoxes(), c.boxes);
    back();
    if (*c.afterSecond == '\0') {
        EXPECT_TRUE(director().isEnded());
    } else {
        EXPECT_FALSE(director().isEnded());
        EXPECT_EQ(shownLayer(), c.afterSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, BackOverADialogTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<BackCase>& param) {
                             return std::string(param.param.name);
                         });

// What the free coins' close button does, Back does: the rewards pressed so far are paid,
// written and told, and the dialog can be opened again.
TEST_F(BackKeyTest, BackOverTheFreeCoinsSettlesThemAsTheCloseButtonDoes) {
    openTitle();
    pressButton("images/MoreGameLayer/share_BtnTW.png");
    pressButton("images/FreeCoinLayer/Share/LikeBtn.png");
    ASSERT_TRUE(FreeCoinLayer::isOpen());
    back();
    EXPECT_FALSE(FreeCoinLayer::isOpen());
    EXPECT_EQ(coinsOnDisk(), 300 + 150);
    EXPECT_TRUE(isLikePaid());
    ASSERT_TRUE(lark::messageBoxes().isShowing());
    EXPECT_NE(lark::messageBoxes().current()->getMessage().find("150"), std::string::npos);
    closeBoxes();
    pressButton("images/MoreGameLayer/share_BtnTW.png");
    EXPECT_TRUE(FreeCoinLayer::isOpen());
}

// Dialogs piled up close from the top down: the shop over the notice first, then the notice,
// then the zones lead back to the title.
TEST_F(BackKeyTest, TheTopmostDialogClosesFirst) {
    setNow("2016-03-15T10:00:00");
    openZones();
    pressButton("images/MoneyBG.png");
    runFrames(1);
    ASSERT_TRUE(shows("images/ShopPageTW.png"));
    ASSERT_TRUE(shows("images/MsgDlgTW.png"));
    back();
    EXPECT_FALSE(shows("images/ShopPageTW.png"));
    EXPECT_TRUE(shows("images/MsgDlgTW.png"));
    back();
    EXPECT_FALSE(shows("images/MsgDlgTW.png"));
    EXPECT_EQ(shownLayer(), "ZoneScene");
    back();
    EXPECT_EQ(shownLayer(), "StartScene");
}

// The settings dialog, closed and opened again, is the title's topmost dialog only while it
// shows; the free coins over it close before it.
TEST_F(BackKeyTest, TheFreeCoinsOverTheSettingsCloseFirstAndAHiddenDialogIsNoDialog) {
    openTitle();
    pressButton("images/SettingDlg/SettingBtn.png");
    StartScene* title = StartScene::getInstance();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->settingLayer->isVisible());
    pressButton("images/MoreGameLayer/share_BtnTW.png");
    ASSERT_TRUE(FreeCoinLayer::isOpen());
    back();
    EXPECT_FALSE(FreeCoinLayer::isOpen());
    EXPECT_TRUE(title->settingLayer->isVisible());
    back();
    EXPECT_FALSE(title->settingLayer->isVisible());
    EXPECT_FALSE(director().isEnded());
    back();
    EXPECT_TRUE(director().isEnded());
}

// Right after the video-ad button, Back does nothing for half a second, over a dialog too.
TEST_F(BackKeyTest, BackStaysBlockedRightAfterTheVideoAdButton) {
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 0);
    openStage(1, 1);
    ASSERT_TRUE(shows("images/Training.png"));
    pressButton("images/VideoAdBtn.png");
    back();
    EXPECT_TRUE(shows("images/Training.png"));
    runSeconds(0.5);
    back();
    EXPECT_FALSE(shows("images/Training.png"));
    EXPECT_EQ(shownLayer(), "GameScene");
}

}  // namespace
