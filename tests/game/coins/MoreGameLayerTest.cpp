// The more-games panel on the title screen, with the shipped pictures: each button's one call
// to the host, the share button's way to the free coins, and the panel's language.
#include "game/coins/MoreGameLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Menu.h"
#include "game/record/GameData.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

// Each test brings up a title screen, which builds the panel, then presses a picture and reads
// what followed from the shared event log: a call to the host appears as a host_call event, a
// scene change as a scene event. Events pile up in that log, so it has to be cleared after the
// title is up and before the press under test. Sharing is checked differently, through the
// openFreeCoins callback handed to StartScene, and the last test follows
// MoreGameLayer::getInstance() as titles come and go.
class MoreGameLayerTest : public larktest::TitleSceneTest {
  protected:
    /// The host calls made, by method name, in order.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> methods;
        for (const auto& call : events("host_call")) {
            // In JNI notation ()V means no arguments and no result, so a call that began to pass
            // something would fail here even under the right method name.
            EXPECT_EQ(call.text("signature"), "()V");
            methods.push_back(call.text("method"));
        }
        return methods;
    }
};

TEST_F(MoreGameLayerTest, EachButtonMakesItsOneHostCallAndNothingElse) {
    const struct {
        const char* picture;
        const char* method;
    } cases[] = {
        {"images/MoreGameLayer/ProjectAmberly.png", "DownloadProjectAmberly"},
        {"images/MoreGameLayer/ProjectBellwort.png", "DownloadProjectBellwort"},
        {"images/MoreGameLayer/ProjectElsket.png", "DownloadProjectElsket"},
        {"images/MoreGameLayer/moregames_BtnTW.png", "OpenMoreGame"},
    };
    openTitle();
    const int coins = GameData::getInstance()->getUserCoin();
    for (const auto& c : cases) {
        // Without this the second button's list would still hold the first one's call and could
        // not equal a list of one.
        lark::EventLog::getInstance().clear();
        pressButton(c.picture);
        EXPECT_EQ(hostCalls(), std::vector<std::string>{c.method}) << c.picture;
        EXPECT_TRUE(events("scene").empty()) << c.picture;
        EXPECT_EQ(GameData::getInstance()->getUserCoin(), coins) << c.picture;
    }
}

TEST_F(MoreGameLayerTest, ShareOpensTheFreeCoinsOverThePanelWithoutTheHost) {
    std::vector<lark::Node*> openedOver;
    auto* scene = lark::Scene::create();
    // The title is made by hand so that openFreeCoins can be a recorder; it notes which node the
    // free coins were asked to open over.
    StartScene* title =
        StartScene::create({.toZoneScene = {}, .openFreeCoins = [&](lark::Node* panel) {
                                openedOver.push_back(panel);
                            }});
    scene->addChild(title);
    director().runWithScene(scene);
    runFrames(1);
    lark::EventLog::getInstance().clear();
    pressButton("images/MoreGameLayer/share_BtnTW.png");
    ASSERT_EQ(openedOver.size(), 1u);
    EXPECT_EQ(openedOver[0], MoreGameLayer::getInstance());
    EXPECT_EQ(openedOver[0]->getParent(), title);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(MoreGameLayerTest, ButtonsFollowTheLanguageTheTitleIsBuiltIn) {
    for (const char* language : {"TW", "CN", "EN"}) {
        GameData::getInstance()->resetRunFields();
        // The language must be stored before openTitle(), because the pictures are chosen while
        // the title is built: CN gives moregames_BtnCN.png.
        lark::KeyValueStore::getInstance().setStringForKey("Language", language);
        lark::KeyValueStore::getInstance().flush();
        openTitle();
        const std::string suffix = std::string(language) + ".png";
        EXPECT_TRUE(larktest::buttonShown("images/MoreGameLayer/moregames_Btn" + suffix));
        EXPECT_TRUE(larktest::buttonShown("images/MoreGameLayer/share_Btn" + suffix));
    }
}

TEST_F(MoreGameLayerTest, PanelsStandInARowAlongTheBottom) {
    openTitle();
    const MoreGameLayer* panel = MoreGameLayer::getInstance();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 5; ++i) {
        const lark::MenuItemImage* button = panel->panelButtons[static_cast<std::size_t>(i)];
        ASSERT_NE(button, nullptr) << i;
        // This works out to x = 88 + 137 * i and y = 74, so the buttons stand at 88, 225, 362, 499
        // and 636.
        EXPECT_EQ(button->getPosition(), (lark::Vec2{360.0f - 272 + 137.0f * i, 568.0f - 494}))
            << i;
    }
}

TEST_F(MoreGameLayerTest, EachTitleBuildsItsOwnPanelAndAGoneOneIsForgotten) {
    openTitle();
    const MoreGameLayer* first = MoreGameLayer::getInstance();
    ASSERT_NE(first, nullptr);
    openTitle();
    const MoreGameLayer* second = MoreGameLayer::getInstance();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), StartScene::getInstance());
    director().replaceScene(lark::Scene::create());
    runFrames(1);
    EXPECT_EQ(MoreGameLayer::getInstance(), nullptr);
}

}  // namespace
