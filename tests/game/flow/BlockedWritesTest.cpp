// Writes another copy of the game blocks: frames keep their pace while they wait, the player
// hears nothing of a lock held for a moment, and every write lands once it is released. A
// lock held on and on is told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/record/StoreNotices.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/support/StoreLock.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using Mode = larktest::StoreLockHolder::Mode;

class BlockedWritesTest : public larktest::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        writeOneCellZone(1, 20);
        lark::messageBoxes().clear();
        data().language = "EN";
        tellThePlayerAboutTheStore();
        ASSERT_NE(openStage(1, 1), nullptr);
        // The longest time between two frames, on the test's own steady clock: input
        // handled between them counts too.
        director().getRunningScene()->schedule(
            [this](float) {
                const auto now = std::chrono::steady_clock::now();
                if (lastFrame_)
                    longest_ = std::max(longest_, now - *lastFrame_);
                lastFrame_ = now;
            },
            0, "pace");
        runFrames(1);
    }
    void TearDown() override {
        lock_.reset();
        lark::KeyValueStore::getInstance().setNoticeHandler(nullptr);
        lark::messageBoxes().clear();
        GameSceneTest::TearDown();
    }
    /// Presses the music and sound switches and clears the stage: three writes.
    void playWhileLocked() {
        ASSERT_TRUE(pressButton("images/MusicBtnOn.png"));
        ASSERT_TRUE(pressButton("images/SoundBtnOn.png"));
        clearOneCellStage();
    }
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        while (lark::messageBoxes().isShowing()) {
            out.push_back(lark::messageBoxes().current()->getMessage());
            lark::messageBoxes().dismiss();
        }
        return out;
    }
    /// Whether the three writes of playWhileLocked are on disk.
    bool writesOnDisk() const {
        return larktest::storedInteger(dataDir(), "isMusicOn", -1) == 0 &&
               larktest::storedInteger(dataDir(), "isSoundOn", -1) == 0 &&
               larktest::storedInteger(dataDir(), "iUserStageZone1", -1) == 2;
    }
    double longestFrameMs() const {
        return std::chrono::duration<double, std::milli>(longest_).count();
    }

    std::unique_ptr<larktest::StoreLockHolder> lock_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    std::chrono::steady_clock::duration longest_{};
};

TEST_F(BlockedWritesTest, ALockHeldForAMomentStallsNoFrameAndIsNeverTold) {
    lock_ = std::make_unique<larktest::StoreLockHolder>(dataDir(), Mode::WalWriter);
    ASSERT_TRUE(lock_->holding());
    playWhileLocked();
    runSeconds(1);
    EXPECT_FALSE(writesOnDisk()) << "the lock holds them back";
    EXPECT_TRUE(boxTexts().empty());

    lock_->release();
    runSeconds(1);
    EXPECT_TRUE(writesOnDisk());
    EXPECT_TRUE(boxTexts().empty());
    // Generous: a frame that waited out the lock would take seconds.
    EXPECT_LT(longestFrameMs(), 100.0);
}

TEST_F(BlockedWritesTest, ALockThatLastsIsToldOnceAndItsWritesStillLand) {
    lock_ = std::make_unique<larktest::StoreLockHolder>(dataDir(), Mode::WalWriter);
    ASSERT_TRUE(lock_->holding());
    playWhileLocked();
    runSeconds(20);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{
                              "Progress cannot be saved. What you do now may not be kept."});
    runSeconds(20);
    EXPECT_TRUE(boxTexts().empty()) << "told once";

    lock_->release();
    runSeconds(1);
    EXPECT_TRUE(writesOnDisk());
    EXPECT_LT(longestFrameMs(), 100.0);
}

}  // namespace
