// The ways between scenes, driven through the real touch and key paths.
#include "game/flow/Navigation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "game/coins/FreeCoinLayer.h"
#include "game/coins/MoreGameLayer.h"
#include "game/coins/ShopLayer.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "game/screens/StartScene.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

class NavigationTest : public larktest::GameSceneTest {
  protected:
    // The base SetUp runs first, before the zone and the title's pictures are put in place for the
    // tests. With one-cell stages a single placed piece ends a stage, which gets a test to the
    // result dialog in one move.
    void SetUp() override {
        GameSceneTest::SetUp();
        writeOneCellZone(1, 20);
        larktest::copyTitleAssets(assets());
    }
};

TEST_F(NavigationTest, LaunchOpensTheTitleWhoseStartLeadsToTheZones) {
    // With no launch arguments the first scene is the title; "--stage" with "1:1", used further
    // down, goes straight into a stage.
    director().runWithScene(createFirstScene({}));
    runFrames(1);
    ASSERT_EQ(shownLayer(), "StartScene");
    const lark::Vec2 start = larktest::buttonCentre("images/StartBtnTW.png");
    tap(start.x, start.y);
    // The tap only asks for the new scene; a frame has to run before shownLayer() can report it.
    runFrames(1);
    EXPECT_EQ(shownLayer(), "ZoneScene");
    EXPECT_EQ(GameData::getInstance()->currentZone, 0);
}

TEST_F(NavigationTest, ResultBackLeadsToTheStageSelection) {
    openStage(1, 1);
    // This one move clears the stage, and the 0.4 seconds give the result dialog time to appear
    // before its button is looked up.
    movePieceTo(101, 11, 0);
    runSeconds(0.4);
    const bot::SeenButton* back =
        bot::look(director().getRunningScene()).button("images/BackToChooseStageBtn.png");
    ASSERT_NE(back, nullptr);
    const lark::Vec2 at = bot::centre(back->rect);
    tap(at.x, at.y);
    runFrames(1);
    EXPECT_EQ(shownLayer(), "StageScene");
}

TEST_F(NavigationTest, StoredLanguageOutsideTheThreeOpensWithTheTraditionalChinesePictures) {
    lark::KeyValueStore::getInstance().setStringForKey("Language", "FR");
    lark::KeyValueStore::getInstance().flush();
    director().runWithScene(createFirstScene({"--stage", "1:1"}));
    runFrames(2);
    // The scene came from createFirstScene and not from openStage, so the fixture's pointer is
    // filled in by hand before a piece is moved.
    scene_ = GameScene::getInstance();
    ASSERT_NE(scene_, nullptr);
    EXPECT_EQ(GameData::getInstance()->language, "TW");
    movePieceTo(101, 11, 0);
    runSeconds(0.4);
    // The language is part of the picture's path, so finding the TW picture shows that the
    // replacement reaches the dialogs and not only GameData.
    EXPECT_NE(bot::look(director().getRunningScene()).button("images/ResultDlgTW.png"), nullptr);
}

// The game screen's shop button opens a fresh shop above the board (below the game's own
// dialogs); a credit shows in the coin label on the next frame, not before.
TEST_F(NavigationTest, TheGameScreensShopOpensAboveItAndItsLabelFollowsACredit) {
    for (const char* name : {"ShopPageTW", "CloseBtnTW", "BlackPage", "Coin300Btn", "Coin945Btn",
                             "Coin1725Btn", "Coin3750Btn", "Coin13500Btn", "Coin60000Btn"}) {
        const std::string file = std::string("images/") + name + ".png";
        std::filesystem::copy_file(std::filesystem::path(LARKSPAN_ASSET_DIR) / file,
                                   assets() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    director().runWithScene(createGameSceneAt(1, 1));
    runFrames(2);
    scene_ = GameScene::getInstance();
    ASSERT_NE(scene_, nullptr);
    ASSERT_EQ(scene_->coinLabel->getString(), "300");
    // Two rounds show that closing leaves nothing behind: the instance is gone right after the
    // tap, and the button can open another shop.
    for (int opening = 0; opening < 2; ++opening) {
        const bot::SeenButton* shopButton =
            bot::look(director().getRunningScene()).button("images/MoneyBG.png");
        ASSERT_NE(shopButton, nullptr);
        tap(bot::centre(shopButton->rect).x, bot::centre(shopButton->rect).y);
        ShopLayer* shop = ShopLayer::getInstance();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getParent(), scene_);
        EXPECT_EQ(shop->getLocalZOrder(), 3);
        const bot::SeenButton* close =
            bot::look(director().getRunningScene()).button("images/CloseBtnTW.png");
        ASSERT_NE(close, nullptr);
        tap(bot::centre(close->rect).x, bot::centre(close->rect).y);
        EXPECT_EQ(ShopLayer::getInstance(), nullptr);
    }
    // The credit brings up a message box, which is dismissed here. The coins come to 300 + 945 =
    // 1245.
    creditPurchase(945);
    lark::messageBoxes().dismiss();
    EXPECT_EQ(scene_->coinLabel->getString(), "1245");
    runFrames(1);
    EXPECT_EQ(scene_->coinLabel->getString(), "1245");
}

// The panel's share button opens the free-coins dialog over the panel, and the zone and
// stage screens' shop buttons open the shop over themselves, each at its own z-order.
TEST_F(NavigationTest, TheCoinDialogsOpenOverTheScreensThatOfferThem) {
    // This test passes through the title, the zones and the stages, so it takes the whole picture
    // folder instead of naming files.
    std::filesystem::copy(std::filesystem::path(LARKSPAN_ASSET_DIR) / "images", assets() / "images",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The date has to be set before the zone screen opens. On a day such as 2016-03-15 that screen
    // comes up with a notice over it, which would be in the way of the shop button.
    setNow("2027-06-01T12:00:00");  // outside the zone screen's event notice
    director().runWithScene(createTitleScene());
    runFrames(1);
    const lark::Vec2 share = larktest::buttonCentre("images/MoreGameLayer/share_BtnTW.png");
    tap(share.x, share.y);
    auto* panel = MoreGameLayer::getInstance();
    ASSERT_NE(panel, nullptr);
    FreeCoinLayer* freeCoins = nullptr;
    // Searching the panel's children, and not the title's, also checks that the dialog was
    // attached to the panel.
    for (lark::Node* child : panel->getChildren()) {
        if (auto* dialog = dynamic_cast<FreeCoinLayer*>(child))
            freeCoins = dialog;
    }
    ASSERT_NE(freeCoins, nullptr);
    EXPECT_EQ(freeCoins->getLocalZOrder(), 2);
    const lark::Vec2 close = larktest::buttonCentre("images/FreeCoinLayer/MsgCloceBtn.png");
    tap(close.x, close.y);
    EXPECT_FALSE(FreeCoinLayer::isOpen());

    const lark::Vec2 start = larktest::buttonCentre("images/StartBtnTW.png");
    tap(start.x, start.y);
    runFrames(1);
    // The order of the names is the player's path: the first pass ends by entering zone 1, which
    // brings up the stage screen that the second pass expects.
    for (const char* screen : {"ZoneScene", "StageScene"}) {
        ASSERT_EQ(shownLayer(), screen);
        const lark::Vec2 shopButton = larktest::buttonCentre("images/MoneyBG.png");
        tap(shopButton.x, shopButton.y);
        ShopLayer* shop = ShopLayer::getInstance();
        ASSERT_NE(shop, nullptr) << screen;
        // The parent's class name tells whose shop this is, so a shop attached to some other node
        // would fail even if it looked right.
        EXPECT_EQ(shop->getParent()->getClassName(), screen);
        EXPECT_EQ(shop->getLocalZOrder(), 4) << screen;
        const lark::Vec2 closeShop = larktest::buttonCentre("images/CloseBtnTW.png");
        tap(closeShop.x, closeShop.y);
        EXPECT_EQ(ShopLayer::getInstance(), nullptr) << screen;
        // Only the first pass moves on. The conversion to std::string makes this a comparison of
        // text, where two plain char pointers would be compared by address.
        if (std::string(screen) == "ZoneScene") {
            const lark::Vec2 zone = larktest::buttonCentre("images/ZoneBtn1TW.png");
            tap(zone.x, zone.y);
            runFrames(1);
        }
    }
}

}  // namespace
