// Two ways out taken in one frame, through the real touch and key paths: only the first
// scene is built, so no second one starts its music, calls the host, takes its class's
// instance or leaves its choice in the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/Navigation.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/screens/StartScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/screens/TitleFixture.h"

namespace {

enum class Screen { Zones, Stages };

/// One input handled with no frame after it.
struct Step {
    enum class Kind { Back, Press, TapStage } kind;
    const char* picture = "";  // Press: the button's picture
    std::size_t stage = 0;     // TapStage: the stage's place on the page shown
};

Step back() {
    return {Step::Kind::Back};
}
Step press(const char* picture) {
    return {Step::Kind::Press, picture};
}
Step tapStage(std::size_t index) {
    return {Step::Kind::TapStage, "", index};
}

/// What a frame after the steps shows and what was started while it was asked for.
struct Outcome {
    const char* shown;
    std::size_t musicStarts;
    std::size_t adsShown;
    int zone;   // the record's currentZone
    int stage;  // and its currentStage
};

struct TwoWaysCase {
    const char* name;
    Screen from;
    std::vector<Step> steps;
    Outcome then;
};

class SceneChangeTest : public larktest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        larktest::copyTitleAssets(assets());
        for (int zone = 1; zone <= 2; ++zone) {
            writeOneCellZone(zone, 20);
            setProgress(zone, 3);
        }
    }
    void open(Screen screen) {
        if (screen == Screen::Zones) {
            openZones();
            return;
        }
        openStages(1);
        runSeconds(0.6);  // the strip settles on its page
    }
    void take(const Step& step) {
        if (step.kind == Step::Kind::Back) {
            pressBack();
            return;
        }
        lark::Vec2 at;
        if (step.kind == Step::Kind::Press) {
            const bot::SeenButton* button =
                bot::look(director().getRunningScene()).button(step.picture);
            ASSERT_NE(button, nullptr) << step.picture;
            at = bot::centre(button->rect);
        } else {
            const auto stages = stageButtonsOnScreen();
            ASSERT_GT(stages.size(), step.stage);
            at = bot::centre(stages[step.stage].rect);
        }
        touchDown(at.x, at.y);
        touchUp(at.x, at.y);
    }
    std::size_t musicStartsSince(std::size_t from) const {
        std::size_t starts = 0;
        const auto music = events("music");
        for (std::size_t i = from; i < music.size(); ++i)
            starts += music[i].text("op") == "play" ? 1 : 0;
        return starts;
    }
    std::size_t hostCallsSince(std::size_t from, const std::string& method) const {
        std::size_t calls = 0;
        const auto all = events("host_call");
        for (std::size_t i = from; i < all.size(); ++i)
            calls += all[i].text("method") == method ? 1 : 0;
        return calls;
    }
    lark::Node* layerShown() const {
        const auto& layers = lark::Director::getInstance()->getRunningScene()->getChildren();
        return layers.empty() ? nullptr : layers.back();
    }
};

TEST_F(SceneChangeTest, OnlyTheFirstWayOutOfAFrameIsBuilt) {
    const TwoWaysCase cases[] = {
        {"Back twice on the zones", Screen::Zones, {back(), back()}, {"StartScene", 1, 0, 0, 0}},
        {"Back twice on the stages", Screen::Stages, {back(), back()}, {"ZoneScene", 0, 1, 1, 0}},
        {"two open stages tapped",
         Screen::Stages,
         {tapStage(0), tapStage(2)},
         {"GameScene", 1, 0, 1, 1}},
        {"two zones pressed",
         Screen::Zones,
         {press("images/ZoneBtn1TW.png"), press("images/ZoneBtn2TW.png")},
         {"StageScene", 0, 0, 1, 0}},
        {"a zone, then Back",
         Screen::Zones,
         {press("images/ZoneBtn1TW.png"), back()},
         {"StageScene", 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data().currentZone = 0;
        data().currentStage = 0;
        open(c.from);
        const std::size_t music = events("music").size();
        const std::size_t calls = events("host_call").size();
        for (const Step& step : c.steps)
            take(step);
        runFrames(2);  // a stage's tap leads on in the frame after it
        ASSERT_EQ(shownLayer(), c.then.shown);
        EXPECT_EQ(musicStartsSince(music), c.then.musicStarts);
        EXPECT_EQ(hostCallsSince(calls, "showAd"), c.then.adsShown);
        // The class-wide instances name the scene kept: never a dropped one, never none.
        lark::Node* shown = layerShown();
        EXPECT_EQ(StartScene::getInstance(), dynamic_cast<StartScene*>(shown));
        EXPECT_EQ(GameScene::getInstance(), dynamic_cast<GameScene*>(shown));
        EXPECT_EQ(data().currentZone, c.then.zone);
        EXPECT_EQ(data().currentStage, c.then.stage);
    }
}

}  // namespace
