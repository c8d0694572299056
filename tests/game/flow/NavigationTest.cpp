// The ways between scenes, driven through the real touch and key paths.
#include "game/flow/Navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/KeyValueStore.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/screens/StartScene.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

using testing_stage::StageText;

class NavigationTest : public larktest::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        std::vector<StageText> stages;
        for (int n = 1; n <= 20; ++n) {
            stages.push_back(StageText(std::to_string(n))
                                 .logic(11, 0, "100")
                                 .logic(2, 5, "1")
                                 .answer(11, 0, "1"));
        }
        writeZone(1, stages);
        larktest::copyTitleAssets(assets());
    }
    /// The layer the running scene shows, by its class name.
    std::string shownLayer() {
        const auto& children = director().getRunningScene()->getChildren();
        return children.empty() ? "" : children.back()->getClassName();
    }
};

TEST_F(NavigationTest, LaunchOpensTheTitleWhoseStartLeadsToTheZones) {
    director().runWithScene(createFirstScene({}));
    runFrames(1);
    ASSERT_EQ(shownLayer(), "StartScene");
    const lark::Vec2 start = larktest::buttonCentre("images/StartBtnTW.png");
    tap(start.x, start.y);
    runFrames(1);
    EXPECT_EQ(shownLayer(), "ZoneScene");
    EXPECT_EQ(GameData::getInstance()->currentZone, 0);
}

TEST_F(NavigationTest, ResultBackLeadsToTheStageSelection) {
    openStage(1, 1);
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
    scene_ = GameScene::getInstance();
    ASSERT_NE(scene_, nullptr);
    EXPECT_EQ(GameData::getInstance()->language, "TW");
    movePieceTo(101, 11, 0);
    runSeconds(0.4);
    EXPECT_NE(bot::look(director().getRunningScene()).button("images/ResultDlgTW.png"), nullptr);
}

}  // namespace
