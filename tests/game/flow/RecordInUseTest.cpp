// A record another program holds locked when the game starts: it is never shown as the
// player's. The title waits with it and says why; once the lock goes, the real record is read
// and the game goes on from there, its writes reaching the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "game/record/StoreNotices.h"
#include "game/widgets/SoundSwitches.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/StoreLock.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using Mode = larktest::StoreLockHolder::Mode;

/// What the player is told while the record is in use; the language is not known yet.
constexpr const char* kInUse =
    "存檔正被另一個程式使用，等它放開，遊戲就會讀出存檔接著玩。\n"
    "存档正被另一个程序使用，等它放开，游戏就会读出存档接着玩。\n"
    "The saved game is in use by another program. Once it is free, the game reads it and goes "
    "on.";

struct InUseCase {
    const char* name;
    Mode lock;
    std::vector<std::string> arguments;
};

class RecordInUseTest : public larktest::ScreenTest,
                        public ::testing::WithParamInterface<InUseCase> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        writeOneCellZone(1, 20);
        // The player's record: 945 coins, stage 5 open, English, effects off, the training seen.
        store().setIntegerForKey("iUserCoin", 945);
        store().setIntegerForKey("isSoundOn", 0);
        store().setIntegerForKey("iUserStageZone1", 5);
        store().setStringForKey("Language", "EN");
        ASSERT_TRUE(store().flush());
        store().close();
        GameData::getInstance()->resetRunFields();
        lark::messageBoxes().clear();
    }
    void TearDown() override {
        lock_.reset();
        store().setNoticeHandler(nullptr);
        store().setBusyTimeout(2000);
        lark::messageBoxes().clear();
        ScreenTest::TearDown();
    }
    static lark::KeyValueStore& store() { return lark::KeyValueStore::getInstance(); }

    /// Starts the game as the program does, with another program holding the record.
    void startWhileLocked(const InUseCase& c) {
        lock_ = std::make_unique<larktest::StoreLockHolder>(dataDir(), c.lock);
        ASSERT_TRUE(lock_->holding());
        store().setBusyTimeout(50);
        store().open(dataDir().string());
        // As the application starts.
        tellThePlayerAboutTheStore();
        applyStoredSoundSwitches();
        director().runWithScene(createFirstScene(c.arguments));
        runFrames(2);
    }
    /// Every box shown, in order, as "title|text"; the queue is emptied.
    static std::vector<std::string> takeBoxes() {
        std::vector<std::string> out;
        lark::MessageBoxQueue& boxes = lark::messageBoxes();
        while (boxes.isShowing()) {
            out.push_back(boxes.current()->getTitle() + "|" + boxes.current()->getMessage());
            boxes.dismiss();
        }
        return out;
    }
    bool labelShown(const std::string& text) {
        for (const auto& [shown, at] : labels()) {
            if (shown == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<larktest::StoreLockHolder> lock_;
};

const std::string kInUseBox = std::string("訊息 / 讯息 / Message|") + kInUse;

TEST_P(RecordInUseTest, NothingOfABlankRecordShowsAndTheRealOneIsPlayedOnceFree) {
    const InUseCase& c = GetParam();
    startWhileLocked(c);

    // The title stays, saying why, and nothing of a made-up record shows.
    EXPECT_EQ(shownLayer(), "StartScene");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{kInUseBox});
    EXPECT_FALSE(labelShown("300"));
    EXPECT_TRUE(pictures("images/Training.png").empty());
    // The switches are the record's too: nothing sounds against them meanwhile.
    EXPECT_EQ(lark::Audio::getInstance().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(lark::Audio::getInstance().getEffectsVolume(), 0.0f);
    // Start needs the record: it is refused with the reason, and no screen changes.
    pressButton("images/StartBtnTW.png");
    runFrames(2);
    EXPECT_EQ(shownLayer(), "StartScene");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{kInUseBox});
    // The game keeps trying quietly while the lock lasts.
    runSeconds(3);
    EXPECT_EQ(shownLayer(), "StartScene");
    EXPECT_TRUE(takeBoxes().empty());

    lock_->release();
    runSeconds(1);
    if (c.arguments.empty()) {
        // The title now shows the record's language and leads on with the real record.
        EXPECT_FALSE(pictures("images/StartBtnEN.png").empty());
        pressButton("images/StartBtnEN.png");
        runFrames(2);
        EXPECT_EQ(shownLayer(), "ZoneScene");
        EXPECT_TRUE(labelShown("005/20")) << "zone 1's progress";
    } else {
        // The stage asked for opens on the real record.
        EXPECT_EQ(shownLayer(), "GameScene");
        EXPECT_TRUE(pictures("images/Training.png").empty());
    }
    EXPECT_TRUE(labelShown("945"));
    EXPECT_EQ(GameData::getInstance()->language, "EN");
    EXPECT_EQ(lark::Audio::getInstance().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(lark::Audio::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_TRUE(takeBoxes().empty());

    creditPurchase(55);
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserCoin", -1), 1000);
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserStageZone1", -1), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, RecordInUseTest,
    ::testing::Values(InUseCase{"RollbackTitle", Mode::RollbackExclusive, {}},
                      InUseCase{"RollbackStage", Mode::RollbackExclusive, {"--stage", "1:3"}},
                      InUseCase{"WalTitle", Mode::WalExclusive, {}},
                      InUseCase{"WalStage", Mode::WalExclusive, {"--stage", "1:3"}}),
    [](const ::testing::TestParamInfo<InUseCase>& test) { return test.param.name; });

}  // namespace
