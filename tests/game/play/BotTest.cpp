// The stage bot: plays every stage of every zone through the real touch path, as a player
// would, and checks each clear: the result dialog (the rate dialog over it after stage 10,
// the finish dialog instead on the last stage), the saved progress, and the next stage.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/content/Zones.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "tests/game/play/BotAssets.h"
#include "tests/game/play/BotPlayer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using Kind = lark::InputEvent::Kind;

// Frames after a winning release, at 60 per second: not cleared within 0.25 s, cleared and
// the next stage built by 0.37 s.
constexpr int kFramesBeforeDelayEnds = 15;
constexpr int kFramesUntilBuilt = 7;

class StageBot : public larktest::EngineTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::getInstance()->resetRunFields();
        useAssetRoot(bot::prepareAssetRoot(assets()));
    }

    bot::Hands hands() {
        return {[this](Kind kind, lark::Vec2 at) { input(kind, at.x, at.y); },
                [this](int frames) { runFrames(frames); },
                [this] { return static_cast<lark::Node*>(director().getRunningScene()); }};
    }
    bot::BoardView board() { return bot::look(director().getRunningScene()); }
    void tapButton(const bot::SeenButton& button) {
        const lark::Vec2 at = bot::centre(button.rect);
        tap(at.x, at.y);
    }
    /// Opens the game scene on a stage as `--stage Z:S` does.
    void openStage(int zone, int stage) {
        director().runWithScene(
            createFirstScene({"--stage", std::to_string(zone) + ":" + std::to_string(stage)}));
        runFrames(2);
    }
    static int storedProgress(int zone) {
        return lark::KeyValueStore::getInstance().getIntegerForKey(
            "iUserStageZone" + std::to_string(zone), 1);
    }
    /// The training picture covers the board on the first stage ever opened: press it away.
    void dismissTraining() {
        const bot::BoardView view = board();
        if (const bot::SeenButton* training = view.button("images/Training.png"))
            tapButton(*training);
        EXPECT_EQ(board().button("images/Training.png"), nullptr);
    }
};

TEST_P(StageBot, ClearsEveryStageOfTheZoneByTouch) {
    const int zone = GetParam();
    const auto text = lark::FileUtils::getInstance().getDataFromFile(zoneStageFile(zone));
    ASSERT_TRUE(text.has_value());
    const bot::ZoneFile file(*text);
    const int lastStage = file.stageCount() / 20 * 20;
    ASSERT_GT(lastStage, 0);

    const auto started = std::chrono::steady_clock::now();
    bot::StagePlayer player(hands());
    int cleared = 0;
    openStage(zone, 1);
    dismissTraining();
    for (int n = 1; n <= lastStage; ++n) {
        const std::string where = "stage " + std::to_string(zone) + ":" + std::to_string(n);
        std::string error;
        const auto plan = file.stage(n, error);
        ASSERT_TRUE(plan.has_value()) << where << ": " << error;
        lark::EventLog::getInstance().clear();

        bot::BoardView view = board();
        ASSERT_TRUE(view.hasGameScene) << where;
        EXPECT_EQ(bot::differences(view, *plan), "") << where << " as built";
        const int progressBefore = storedProgress(zone);
        std::string failure;
        if (!player.play(*plan, failure)) {
            ADD_FAILURE() << where << ": " << failure;
            openStage(zone, n + 1);  // report every stage the bot cannot clear, not only the first
            continue;
        }
        runFrames(kFramesBeforeDelayEnds);
        EXPECT_FALSE(board().hasOverlay("ResultLayer")) << where << " cleared within 0.25 s";
        runFrames(kFramesUntilBuilt);
        view = board();
        if (n == lastStage) {
            // The zone is finished: its dialog stands instead of the result, the last stage
            // again beneath it.
            EXPECT_TRUE(view.hasOverlay("FinishLayer")) << where;
            EXPECT_FALSE(view.hasOverlay("ResultLayer")) << where;
            ++cleared;
            EXPECT_EQ(storedProgress(zone), progressBefore == n ? n + 1 : progressBefore) << where;
            const auto again = file.stage(n, error);
            ASSERT_TRUE(again.has_value()) << where << ": " << error;
            EXPECT_EQ(bot::differences(view, *again), "") << where << ": beneath the dialog";
            continue;
        }
        if (n == 10) {
            const bot::SeenButton* close = view.button("images/RateLayer/CloseBtn.png");
            ASSERT_NE(close, nullptr) << where << ": no rate dialog";
            EXPECT_EQ(close->owner, "RateLayer") << where;
            tapButton(*close);
            view = board();
            EXPECT_FALSE(view.hasOverlay("RateLayer")) << where;
        }
        const bot::SeenButton* next = view.button("images/NextBtn.png");
        if (!view.hasOverlay("ResultLayer") || next == nullptr || next->owner != "ResultLayer") {
            ADD_FAILURE() << where << ": covered, but no result dialog with a Next button";
            openStage(zone, n + 1);
            continue;
        }
        ++cleared;
        EXPECT_EQ(storedProgress(zone), progressBefore == n ? n + 1 : progressBefore) << where;

        const auto nextPlan = file.stage(n + 1, error);
        ASSERT_TRUE(nextPlan.has_value()) << where << ": " << error;
        EXPECT_EQ(bot::differences(view, *nextPlan), "") << where << ": beneath the dialog";
        tapButton(*next);
        view = board();
        EXPECT_FALSE(view.hasOverlay("ResultLayer")) << where << ": Next left the dialog open";
        EXPECT_EQ(bot::differences(view, *nextPlan), "") << where << ": after Next";
        EXPECT_TRUE(events("message_box").empty())
            << where << ": " << events("message_box").front().text("text");
    }
    EXPECT_EQ(cleared, lastStage);

    // The progress reached the disk, not only the store's buffer.
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserStageZone" + std::to_string(zone), 1),
              lastStage + 1);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "zone " << zone << ": " << cleared << " of " << lastStage << " stages cleared, "
              << player.taps() << " taps, " << player.drags() << " drags, " << player.waits()
              << " waits, " << player.offCentreGrabs() << " off-centre grabs, "
              << player.earlyClears() << " early clears, " << seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Zones, StageBot, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& zone) {
                             return "Zone" + std::to_string(zone.param);
                         });

}  // namespace
