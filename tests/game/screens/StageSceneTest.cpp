// The stage selection on the real engine: the opening page, cleared marks, locks and their
// shake, the strip under a finger, the arrows at both ends and their dimming, taps against
// drags and its ways out, all through the touch path.
#include "game/screens/StageScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/EventLog.h"
#include "game/play/GameScene.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class StageSceneTest : public larktest::ScreenTest {
  protected:
    /// The page whose picture rests in the middle of the screen, or -1 while none does.
    int pageShown() {
        for (int p = 1; p <= 25; ++p) {
            for (const auto& seen : pictures("images/Point" + std::to_string(p) + ".png")) {
                if (bot::centre(seen.rect).x == 360)
                    return p - 1;
            }
        }
        return -1;
    }
    /// Opens the zone's stage selection and lets its opening scroll end.
    void openAt(int stages, int progress) {
        writeOneCellZone(1, stages);
        setProgress(1, progress);
        openStages(1);
        runSeconds(0.6);
    }
    /// A finger on the page's i-th stage moved by dx and lifted; `settle` waits for the strip.
    void drag(float dx, bool settle = true, int steps = 5, std::size_t index = 0) {
        const auto buttons = stageButtonsOnScreen();
        ASSERT_GT(buttons.size(), index);
        const lark::Vec2 from = bot::centre(buttons[index].rect);
        touchDown(from.x, from.y);
        runFrames(1);
        for (int i = 1; i <= steps; ++i) {
            touchMove(from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y);
            runFrames(1);
        }
        touchUp(from.x + dx, from.y);
        runFrames(1);
        if (settle)
            runSeconds(0.5);
    }
    /// The page's stages (0 to 19) whose tile shows the cleared mark drawn over it.
    std::vector<int> markedStages() {
        const auto buttons = stageButtonsOnScreen();
        const auto order = bot::drawOrder(director().getRunningScene());
        const auto rank = [&order](const bot::PixelRect& rect, const std::string& picture) {
            for (std::size_t i = 0; i < order.size(); ++i) {
                const bot::PixelRect at = bot::screenRect(*order[i]);
                if (order[i]->getImageName() == picture && at.left == rect.left &&
                    at.top == rect.top)
                    return i;
            }
            return order.size();
        };
        std::vector<int> marked;
        for (const auto& mark : pictures("images/StageCleared.png")) {
            const lark::Vec2 at = bot::centre(mark.rect);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (!buttons[i].rect.contains(at))
                    continue;
                EXPECT_GT(rank(mark.rect, mark.picture), rank(buttons[i].rect, buttons[i].picture))
                    << "the mark lies beneath stage " << i + 1 << "'s tile";
                marked.push_back(static_cast<int>(i));
            }
        }
        std::sort(marked.begin(), marked.end());
        return marked;
    }
    /// The opacity a picture was last drawn at, or -1 when it was not drawn.
    int drawnOpacity(const std::string& picture) {
        for (const auto& draw : renderer().lastFrame()) {
            if (renderer().pathOf(draw.texture).ends_with(picture))
                return draw.quad.color.a;
        }
        return -1;
    }
    /// Taps the i-th stage button of the page shown.
    void tapStage(int index) {
        const auto buttons = stageButtonsOnScreen();
        ASSERT_EQ(buttons.size(), 20u);
        const lark::Vec2 at = bot::centre(buttons[static_cast<std::size_t>(index)].rect);
        tap(at.x, at.y);
        runFrames(1);
    }
};

TEST_F(StageSceneTest, CoinLabelFollowsTheBalanceAsItChanges) {
    openAt(20, 1);
    const auto coinLabel = [this] {
        for (const auto& [text, at] : labels()) {
            if (text.find_first_not_of("0123456789") == std::string::npos)
                return text;
        }
        return std::string("none");
    };
    EXPECT_EQ(coinLabel(), "300");
    creditPurchase(945);
    EXPECT_EQ(coinLabel(), "1245");
    GameData::getInstance()->setUserCoinDiff(-1000);
    EXPECT_EQ(coinLabel(), "245");
}

TEST_F(StageSceneTest, OpensOnThePageOfTheHighestOpenStage) {
    const struct {
        int stages, progress, page;
    } cases[] = {{100, 1, 0},    {100, 20, 0},   {100, 21, 1}, {100, 41, 2},
                 {100, 101, 4},  {100, 0, 0},    {100, -9, 0}, {500, 457, 22},
                 {500, 501, 24}, {620, 610, 24}, {19, 5, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stages) + " stages, progress " + std::to_string(c.progress));
        openAt(c.stages, c.progress);
        EXPECT_EQ(pageShown(), c.page);
        if (c.page < 0) {
            EXPECT_TRUE(stageButtonsOnScreen().empty());  // no pages, nothing to open
            continue;
        }
        // The opening page shows its locks from just above the progress onwards.
        const auto buttons = stageButtonsOnScreen();
        ASSERT_EQ(buttons.size(), 20u);
        const int open = std::max(1, c.progress);
        for (int i = 0; i < 20; ++i) {
            const int stage = 20 * c.page + i + 1;
            EXPECT_EQ(buttons[static_cast<std::size_t>(i)].picture,
                      stage > open ? "images/LockStage.png" : "images/YellowBtn.png")
                << "stage " << stage;
        }
    }
}

TEST_F(StageSceneTest, HoldsAtMostTwentyFivePages) {
    openAt(620, 1);
    int pagesOnStrip = 0;
    for (int p = 1; p <= 31; ++p) {
        pagesOnStrip +=
            static_cast<int>(pictures("images/Point" + std::to_string(p) + ".png").size());
    }
    EXPECT_EQ(pagesOnStrip, 25);
    // Even a record that says more never builds more.
    GameData::getInstance()->pageCountZone1 = 31;
    GameData::getInstance()->currentZone = 1;
    director().runWithScene(StageScene::createScene());
    runFrames(1);
    auto* stages = dynamic_cast<StageScene*>(director().getRunningScene()->getChildren().back());
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->pageCount, 25);
    EXPECT_EQ(stages->scrollView->getContainer()->getContentSize().width, 25 * 720);
}

TEST_F(StageSceneTest, AFingerDragsTheStripAndItSettlesOnTheNearestPage) {
    const struct {
        int startPage;
        float dx;
        int endPage;
    } cases[] = {
        {0, -400, 1}, {0, -300, 0}, {0, -370, 1},  {1, 400, 0}, {1, -1100, 3},
        {0, 500, 0},  {4, -500, 4}, {4, -1500, 4}, {4, 300, 4}, {2, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startPage) + " by " + std::to_string(c.dx));
        openAt(100, 20 * c.startPage + 1);
        ASSERT_EQ(pageShown(), c.startPage);
        // From the page's second stage, locked: where the strip cannot move, the touch is a
        // tap, and on a locked stage a tap opens nothing either.
        drag(c.dx, true, 5, 1);
        EXPECT_EQ(pageShown(), c.endPage);
        EXPECT_EQ(shownLayer(), "StageScene");
    }
}

TEST_F(StageSceneTest, SettleWaitsAMomentAfterTheFingerLifts) {
    openAt(100, 1);
    drag(-400, false);
    auto* stages = dynamic_cast<StageScene*>(director().getRunningScene()->getChildren().back());
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->scrollView->getContentOffset().x, -400);  // still where the finger left it
    runFrames(2);
    EXPECT_EQ(stages->scrollView->getContentOffset().x, -400);
    runSeconds(0.5);
    EXPECT_EQ(stages->scrollView->getContentOffset().x, -720);
}

TEST_F(StageSceneTest, NearestPageTakesTheHigherPageHalfway) {
    const struct {
        float x;
        int pages, page;
    } cases[] = {{0, 5, 0},     {-300, 5, 0}, {-360, 5, 1},  {-400, 5, 1}, {-1080, 5, 2},
                 {-1079, 5, 1}, {200, 5, 0},  {-5000, 5, 4}, {-400, 1, 0}, {-400, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(nearestPage(c.x, c.pages), c.page) << c.x << " " << c.pages;
}

TEST_F(StageSceneTest, ArrowsStepOnePageAndStopAtBothEnds) {
    openAt(60, 1);
    effectsPlayed();
    const std::vector<std::string> click = {"sound/BtnStage.wav"};
    const struct {
        const char* arrow;
        int page;
    } steps[] = {
        {"images/PageLeftBtn.png", 0},  // first page: only the sound
        {"images/PageRightBtn.png", 1}, {"images/PageRightBtn.png", 2},
        {"images/PageRightBtn.png", 2},  // last page: only the sound
        {"images/PageLeftBtn.png", 1},  {"images/PageLeftBtn.png", 0},
    };
    for (const auto& step : steps) {
        pressButton(step.arrow);
        runSeconds(0.5);
        EXPECT_EQ(pageShown(), step.page) << step.arrow;
        EXPECT_EQ(effectsPlayed(), click) << step.arrow;
    }
}

std::vector<int> firstStages(int count) {
    std::vector<int> stages(static_cast<std::size_t>(count));
    std::iota(stages.begin(), stages.end(), 0);
    return stages;
}

// A stage below the progress is cleared: its open tile carries the mark, which travels with
// the strip; the highest open stage and the locked ones carry none.
TEST_F(StageSceneTest, ClearedStagesCarryTheMarkOnEveryPage) {
    const struct {
        int stages, progress;
        const char* move;  ///< the arrow pressed before looking; "" for the opening page
        int page;
        std::vector<int> marked;
    } cases[] = {
        {60, 1, "", 0, {}},
        {60, 5, "", 0, {0, 1, 2, 3}},
        {60, 21, "", 1, {}},
        {60, 21, "images/PageLeftBtn.png", 0, firstStages(20)},
        {60, 25, "", 1, {0, 1, 2, 3}},
        {60, 25, "images/PageLeftBtn.png", 0, firstStages(20)},
        {60, 25, "images/PageRightBtn.png", 2, {}},
        {60, 61, "", 2, firstStages(20)},  // every stage of the zone cleared
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " " + c.move);
        openAt(c.stages, c.progress);
        if (*c.move != '\0') {
            pressButton(c.move);
            runSeconds(0.5);
        }
        ASSERT_EQ(pageShown(), c.page);
        EXPECT_EQ(markedStages(), c.marked);
    }
    // Half-way through a drag, each mark still lies on its own tile.
    openAt(60, 5);
    drag(-300, false);
    EXPECT_EQ(pictures("images/StageCleared.png").size(), 4u);
    for (const auto& mark : pictures("images/StageCleared.png")) {
        const lark::Vec2 at = bot::centre(mark.rect);
        int under = 0;
        for (const auto& tile : pictures("images/YellowBtn.png"))
            under += tile.rect.contains(at) ? 1 : 0;
        EXPECT_EQ(under, 1) << at.x;
    }
}

// An arrow that cannot step from the page shown is drawn dimmed; once it can, at full
// strength. A drag that settles on an end dims the same way as the arrows do.
TEST_F(StageSceneTest, ArrowsAreDimmedWhereTheyCannotStep) {
    const struct {
        int stages, progress;
        const char* arrow;  ///< pressed first; "" for none
        float drag;         ///< then a drag by this much; 0 for none
        int page;
        bool leftDimmed, rightDimmed;
    } cases[] = {
        {60, 1, "", 0, 0, true, false},
        {60, 1, "images/PageRightBtn.png", 0, 1, false, false},
        {60, 41, "", 0, 2, false, true},
        {60, 41, "images/PageLeftBtn.png", 0, 1, false, false},
        {60, 41, "", 400, 1, false, false},
        {60, 21, "", -400, 2, false, true},
        {60, 21, "", 400, 0, true, false},
        {20, 1, "", 0, 0, true, true},  // one page: neither steps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stages) + " stages, " + std::to_string(c.progress) + " " +
                     c.arrow + " " + std::to_string(c.drag));
        openAt(c.stages, c.progress);
        if (*c.arrow != '\0') {
            pressButton(c.arrow);
            runSeconds(0.5);
        }
        if (c.drag != 0)
            drag(c.drag, true, 5, 1);
        ASSERT_EQ(pageShown(), c.page);
        EXPECT_EQ(drawnOpacity("images/PageLeftBtn.png"), c.leftDimmed ? 100 : 255);
        EXPECT_EQ(drawnOpacity("images/PageRightBtn.png"), c.rightDimmed ? 100 : 255);
    }
}

// A tap on a locked stage rocks its tile a few degrees each way for about 0.3 s, then leaves
// it upright; a second tap during the shake starts it afresh and ends upright too.
TEST_F(StageSceneTest, ATapOnALockedStageShakesItsLock) {
    openAt(100, 1);
    auto* stages = dynamic_cast<StageScene*>(director().getRunningScene()->getChildren().back());
    ASSERT_NE(stages, nullptr);
    const lark::Sprite* lock = stages->stageButtons[0][1];
    ASSERT_EQ(lock->getImageName(), "images/LockStage.png");
    const lark::Sprite* open = stages->stageButtons[0][0];
    // Taken at rest: a turned tile's box reaches higher than its row's.
    const lark::Vec2 at = bot::centre(stageButtonsOnScreen()[1].rect);
    for (const int taps : {1, 2}) {
        SCOPED_TRACE(taps);
        effectsPlayed();
        tap(at.x, at.y);
        runFrames(1);
        if (taps == 2) {
            runSeconds(0.1);
            ASSERT_NE(lock->getRotation(), 0);
            tap(at.x, at.y);
            runFrames(1);
        }
        // The shake began at the release, two frames ago.
        int frames = 2;
        float most = 0, least = 0;
        int lastTurned = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            runFrames(1);
            ++frames;
            most = std::max(most, lock->getRotation());
            least = std::min(least, lock->getRotation());
            if (lock->getRotation() != 0)
                lastTurned = frames;
        }
        EXPECT_EQ(effectsPlayed().size(), static_cast<std::size_t>(taps));
        EXPECT_GE(most, 3);
        EXPECT_LE(most, 10);
        EXPECT_LE(least, -3);
        EXPECT_GE(least, -10);
        EXPECT_NEAR(lastTurned / 60.0, 0.3, 0.04);
        EXPECT_EQ(lock->getRotation(), 0);
        EXPECT_EQ(open->getRotation(), 0);  // only the tapped tile moves
    }
}

TEST_F(StageSceneTest, ASecondArrowPressWhileTheStripMovesOnlySounds) {
    openAt(100, 1);
    effectsPlayed();
    pressButton("images/PageRightBtn.png");
    runFrames(2);  // under way
    pressButton("images/PageRightBtn.png");
    runSeconds(0.5);
    EXPECT_EQ(pageShown(), 1);
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(StageSceneTest, ATapOnAnOpenStageOpensTheGameOnIt) {
    openAt(60, 40);
    ASSERT_EQ(pageShown(), 1);
    effectsPlayed();
    tapStage(6);  // stage 7 of page 2
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sound/BtnStage.wav"});
    EXPECT_EQ(GameData::getInstance()->currentStage, 27);
    runFrames(1);
    ASSERT_EQ(shownLayer(), "GameScene");
    EXPECT_EQ(GameData::getInstance()->currentZone, 1);
    // The game's Back leads back here, and the game's music plays on.
    const std::string track = events("music").back().text("file");
    lark::EventLog::getInstance().clear();
    pressBack();
    runFrames(2);
    EXPECT_EQ(shownLayer(), "StageScene");
    EXPECT_TRUE(events("music").empty());
    EXPECT_TRUE(lark::Audio::getInstance().isMusicPlaying());
    EXPECT_EQ(track.rfind("music/GameSceneMusic0", 0), 0u);
}

TEST_F(StageSceneTest, ALockedStageOnlyClicks) {
    openAt(100, 1);
    effectsPlayed();
    tapStage(1);  // stage 2, locked on a fresh install
    runFrames(2);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sound/BtnStage.wav"});
    EXPECT_EQ(shownLayer(), "StageScene");
    EXPECT_EQ(GameData::getInstance()->currentStage, 0);
    EXPECT_TRUE(events("scene").size() <= 2u);
}

// Stage buttons are pressed: a right click or a wheel turn on an open stage opens nothing,
// and a right press held does not keep the finger from dragging the strip.
TEST_F(StageSceneTest, RightClicksAndWheelTurnsOpenNoStage) {
    openAt(60, 40);
    effectsPlayed();
    const auto buttons = stageButtonsOnScreen();
    ASSERT_EQ(buttons.size(), 20u);
    const lark::Vec2 at = bot::centre(buttons[6].rect);
    rightTap(at.x, at.y);
    turnWheel(at.x, at.y, 1);
    turnWheel(at.x, at.y, -1);
    runFrames(2);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(shownLayer(), "StageScene");
    EXPECT_EQ(GameData::getInstance()->currentStage, 0);
    rightDown(at.x, at.y);
    drag(-400);
    rightUp(at.x, at.y);
    EXPECT_EQ(pageShown(), 2);
}

TEST_F(StageSceneTest, ATouchIsATapUpToTwentyUnitsOfStripMovement) {
    const struct {
        float dx;
        bool opens;
    } cases[] = {{0, true}, {15, true}, {-15, true}, {20, true}, {25, false}, {-25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        openAt(100, 25);  // the second page: the strip has room both ways
        GameData::getInstance()->currentStage = 0;
        drag(c.dx, false, 1);  // from stage 21, open
        runFrames(2);
        EXPECT_EQ(shownLayer() == "GameScene", c.opens);
        EXPECT_EQ(GameData::getInstance()->currentStage, c.opens ? 21 : 0);
    }
}

TEST_F(StageSceneTest, BackButtonAndBackKeyLeadToTheZones) {
    openAt(20, 1);
    pressButton("images/BackBtn.png");
    runFrames(1);
    EXPECT_EQ(shownLayer(), "ZoneScene");
    openAt(20, 1);
    pressBack();
    runFrames(1);
    EXPECT_EQ(shownLayer(), "ZoneScene");
}

TEST_F(StageSceneTest, ShopButtonOpensTheShopOverThisScreen) {
    writeOneCellZone(1, 20);
    GameData::getInstance()->currentZone = 1;
    lark::Node* openedOver = nullptr;
    StageSceneExits exits;
    exits.openShop = [&openedOver](lark::Node* screen) { openedOver = screen; };
    director().runWithScene(StageScene::createScene(exits));
    runFrames(1);
    pressButton("images/MoneyBG.png");
    ASSERT_NE(openedOver, nullptr);
    EXPECT_EQ(openedOver->getClassName(), "StageScene");
}

TEST_F(StageSceneTest, AZoneOutsideTheThreeShowsTheBoxAndNoPages) {
    GameData::getInstance()->currentZone = 0;
    director().runWithScene(StageScene::createScene());
    runFrames(1);
    const auto boxes = events("message_box");
    ASSERT_EQ(boxes.size(), 1u);  // and not the record's own box as well
    EXPECT_EQ(boxes[0].text("text"), "StageScene從csv取得題目資料錯誤");
    EXPECT_TRUE(stageButtonsOnScreen().empty());
}

}  // namespace
