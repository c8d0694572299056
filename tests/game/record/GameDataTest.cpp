/*
 * Checks the saved record against the key-value store beneath it: the limits on coins and stage
 * progress, what reaches the disk, and who hears of a coin change. The record and the store are
 * process-wide singletons, so the fixture resets the run fields before each test. Values are
 * seeded or damaged straight in the store, changed through the record's setters, then read back
 * through its getters, the event log or the database file itself. Observers register as they are
 * constructed and leave as they are destroyed, so their scope decides which changes they hear.
 */
#include "game/record/GameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/record/CoinObserver.h"
#include "tests/game/record/CoinsHeard.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

class GameDataTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The record outlives each test, so values such as language or currentZone would otherwise
        // carry over from the one before.
        data().resetRunFields();
    }
    static GameData& data() { return *GameData::getInstance(); }
    static lark::KeyValueStore& store() { return lark::KeyValueStore::getInstance(); }
    /// Reopens the store, as a new run of the app would.
    void restart() {
        store().close();
        store().open(dataDir().string());
        // The record object survives the reopening, so its run fields are put back by hand to
        // match a fresh process.
        data().resetRunFields();
    }
};

TEST_F(GameDataTest, FreshInstallDefaults) {
    EXPECT_EQ(data().getUserCoin(), 300);
    for (int zone = 1; zone <= 3; ++zone)
        EXPECT_EQ(data().getUserStage(zone), 1);
    EXPECT_EQ(data().getIsMusicOn(), 1);
    EXPECT_EQ(data().getIsSoundOn(), 1);
    EXPECT_EQ(data().getUserChar(), 1);
    EXPECT_EQ(data().language, "NONE");
    EXPECT_EQ(data().currentZone, 0);
}

// Sums that leave the int range are held, not wrapped: INT_MAX - 5 plus 100 gives INT_MAX. A
// change of 0 still writes once and tells observers once.
TEST_F(GameDataTest, CoinChangesClampAtZeroAndAlwaysWrite) {
    struct Case {
        int start;
        int diff;
        int expected;
    };
    const Case cases[] = {
        {30, -50, 0},
        {50, -50, 0},
        {300, 0, 300},
        {300, 945, 1245},
        {10, INT_MIN, 0},
        {INT_MAX - 5, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.diff));
        store().setIntegerForKey("iUserCoin", c.start);
        store().flush();
        // Cleared after the seeding, so the single store event counted below can only come from
        // setUserCoinDiff.
        lark::EventLog::getInstance().clear();
        const larktest::CoinsHeard heard;
        data().setUserCoinDiff(c.diff);
        EXPECT_EQ(data().getUserCoin(), c.expected);
        EXPECT_EQ(heard.balances, std::vector<int>{c.expected});
        EXPECT_EQ(events("store").size(), 1u);
    }
}

TEST_F(GameDataTest, ZoneOutsideOneToThreeShowsTheErrorBoxAndYieldsZero) {
    EXPECT_EQ(data().getUserStage(0), 0);
    EXPECT_EQ(data().getUserStage(4), 0);
    auto& boxes = lark::messageBoxes();
    ASSERT_TRUE(boxes.isShowing());
    EXPECT_EQ(boxes.current()->getMessage(), "取得玩家關卡錯誤");
    EXPECT_EQ(boxes.current()->getTitle(), "錯誤");
    EXPECT_EQ(boxes.waitingCount(), 1u);  // one box per call
    // A change to a bad zone is dropped in silence: nothing is written, and the one waiting box
    // stays the only one waiting.
    data().setUserStageDiff(4, 1);
    data().setUserStageDiff(0, 1);
    EXPECT_TRUE(events("store").empty());
    EXPECT_EQ(boxes.waitingCount(), 1u);
}

TEST_F(GameDataTest, ProgressAdvancesPerZoneAndNeverWraps) {
    data().setUserStageDiff(2, 1);
    data().setUserStageDiff(2, 1);
    EXPECT_EQ(data().getUserStage(1), 1);
    EXPECT_EQ(data().getUserStage(2), 3);
    // Seeded past the cap, so adding 1 must neither overflow nor go beyond 501.
    store().setIntegerForKey("iUserStageZone3", INT_MAX);
    store().flush();
    data().setUserStageDiff(3, 1);
    EXPECT_EQ(data().getUserStage(3), 501);  // 25 pages of 20, and one past the last
}

TEST_F(GameDataTest, StoredNumbersOutOfRangeAreHeldNeverWrapped) {
    struct Case {
        const char* stored;  // as SQL
        int coins;
        int progress;
    };
    // 2147483648 cut to 32 bits would read as INT_MIN, and 9999999999 as 1410065407. Text holding
    // a whole number counts as that number, while other text and fractions fall back to the
    // defaults, 300 coins and stage 1. Zero is a valid balance but too low for progress.
    const Case cases[] = {
        {"2147483648", INT_MAX, 501},
        {"9999999999", INT_MAX, 501},
        {"-5", 0, 1},
        {"-9999999999", 0, 1},
        {"0", 0, 1},
        {"'lots'", 300, 1},
        {"'945'", 945, 501},
        {"2.5", 300, 1},
        {"502", 502, 501},
        {"260", 260, 260},
    };
    for (const Case& c : cases) {
        const std::string sql = std::string("INSERT OR REPLACE INTO kv VALUES('iUserCoin', ") +
                                c.stored + "), ('iUserStageZone2', " + c.stored + ")";
        // The row changes beneath the open store, so the getters must see the file's new value
        // without a restart.
        ASSERT_TRUE(larktest::execOnStoreFile(dataDir(), sql));
        EXPECT_EQ(data().getUserCoin(), c.coins) << c.stored;
        EXPECT_EQ(data().getUserStage(2), c.progress) << c.stored;
    }
}

TEST_F(GameDataTest, TwoCopiesOfTheGameOnOneFolderLoseNoCoinAndNoStage) {
    // Keeps the final progress, 1 + 2 * 200 = 401, below the cap of 501. With more than 250
    // changes per copy the cap would hide the true sum and the check would fail.
    constexpr int kChanges = 200;
    // Each copy opens the folder itself, as a second game started on it would.
    store().close();
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it never returns into the test runner or runs the
        // exit handlers and destructors inherited from the parent. Status 2 means the folder did
        // not open, 1 that changes stayed unsaved.
        if (child == 0) {
            lark::EventLog::getInstance().setKeepInMemory(false);
            if (!store().open(dataDir().string()))
                _exit(2);
            for (int i = 0; i < kChanges; ++i) {
                data().setUserCoinDiff(1);
                data().setUserStageDiff(1, 1);
            }
            // What the other copy's lock held back is saved as a run ends.
            _exit(store().flushWaiting() && store().isSaved() ? 0 : 1);
        }
        copies.push_back(child);
    }
    for (const pid_t child : copies) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserCoin", -1), 300 + 2 * kChanges);
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserStageZone1", -1), 1 + 2 * kChanges);
    ASSERT_TRUE(store().open(dataDir().string()));
}

// A store edited or damaged to hold progress 0 or less must still open stage 1, and clearing
// stage 1 must then open stage 2 (the completion only advances when the stage equals it).
TEST_F(GameDataTest, StoredProgressBelowOneReadsAsOneAndAdvancesFromThere) {
    for (const int stored : {0, -7, INT_MIN}) {
        SCOPED_TRACE(stored);
        store().setIntegerForKey("iUserStageZone2", stored);
        store().flush();
        EXPECT_EQ(data().getUserStage(2), 1);
        // The change is added to the progress as read, not as stored: -7 reads as 1 and becomes 2,
        // not -6.
        data().setUserStageDiff(2, 1);
        EXPECT_EQ(data().getUserStage(2), 2);
        EXPECT_EQ(store().getIntegerForKey("iUserStageZone2", 0), 2);
    }
}

// A named coin observer that writes down what it hears and may act once when next told.
class Listener : public CoinObserver {
  public:
    Listener(std::string name, std::vector<std::string>& told)
        : name_(std::move(name)), told_(told) {
        GameData::getInstance()->addCoinObserver(this);
    }
    ~Listener() override { GameData::getInstance()->removeCoinObserver(this); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void onCoinsChanged(int balance) override {
        told_.push_back(name_ + " " + std::to_string(balance));
        // onNext is emptied before the call, so a change made by the action, which tells this
        // listener again, does not repeat it. The action runs from a local variable and no member
        // is touched afterwards, because it may destroy this listener.
        if (const auto act = std::exchange(onNext, nullptr))
            act();
    }

    std::function<void()> onNext;

  private:
    std::string name_;
    std::vector<std::string>& told_;
};

TEST_F(GameDataTest, CoinObserversHearEveryChangeInTheOrderAddedUntilRemoved) {
    std::vector<std::string> told;
    Listener a("a", told);
    Listener b("b", told);
    data().addCoinObserver(&a);  // already there: told once
    data().addCoinObserver(nullptr);
    data().setUserCoinDiff(5);
    EXPECT_EQ(told, (std::vector<std::string>{"a 305", "b 305"}));

    told.clear();
    data().removeCoinObserver(&a);
    data().resetRunFields();  // a new run's values; the screens listening stay
    // 305 - 400 is held at 0, and that held balance is what b hears.
    data().setUserCoinDiff(-400);
    EXPECT_EQ(told, (std::vector<std::string>{"b 0"}));

    told.clear();
    data().removeCoinObserver(&b);
    data().removeCoinObserver(&b);
    data().removeCoinObserver(nullptr);
    // Raises the balance from 0 to 1 with nobody listening, which is why a hears 2 once it is
    // back.
    data().setUserCoinDiff(1);
    EXPECT_TRUE(told.empty());
    data().addCoinObserver(&a);
    data().setUserCoinDiff(1);
    EXPECT_EQ(told, (std::vector<std::string>{"a 2"}));
}

// What an observer may do while it is told: leave, destroy another, bring one in, spend.
TEST_F(GameDataTest, CoinObserversMayComeGoAndSpendWhileTold) {
    // told is declared first so that it is destroyed last, after the listeners that refer to it.
    struct Parties {
        std::vector<std::string> told;
        std::unique_ptr<Listener> first, second, third, late;
    };
    const struct {
        const char* what;
        std::function<void(Parties&)> act;  // done by the first when first told
        std::vector<std::string> told, toldNext;
    } cases[] = {
        {"leaves and destroys the second",
         [](Parties& p) {
             data().removeCoinObserver(p.first.get());
             p.second.reset();
         },
         {"first 310", "third 310"},
         {"third 320"}},
        {"is destroyed",
         [](Parties& p) { p.first.reset(); },
         {"first 310", "second 310", "third 310"},
         {"second 320", "third 320"}},
        {"brings one in",
         [](Parties& p) { p.late = std::make_unique<Listener>("late", p.told); },
         {"first 310", "second 310", "third 310"},
         {"first 320", "second 320", "third 320", "late 320"}},
        {"spends 50 coins",
         [](Parties& /*p*/) { data().setUserCoinDiff(-50); },
         // Told again within, and each later one hears the balance as it is by then.
         {"first 310", "first 260", "second 260", "third 260", "second 260", "third 260"},
         {"first 270", "second 270", "third 270"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey("iUserCoin", 300);
        store().flush();
        Parties p;
        p.first = std::make_unique<Listener>("first", p.told);
        p.second = std::make_unique<Listener>("second", p.told);
        p.third = std::make_unique<Listener>("third", p.told);
        p.first->onNext = [&p, &c] { c.act(p); };
        // The first change runs the action from inside first's callback, in the middle of the
        // telling; the second shows who is still registered. A listener added during a telling
        // waits for the next change: late misses 310 and hears 320.
        data().setUserCoinDiff(10);
        EXPECT_EQ(p.told, c.told);
        p.told.clear();
        data().setUserCoinDiff(10);
        EXPECT_EQ(p.told, c.toldNext);
    }
}

TEST_F(GameDataTest, EverySetterIsOnDiskBeforeItReturns) {
    data().setUserCoinDiff(-100);
    data().setUserStageDiff(1, 4);
    data().setIsMusicOn(0);
    data().setIsSoundOn(0);
    data().setUserChar(3);
    // Run fields are set away from 0, so the zeros after the restart prove the reset.
    data().currentZone = 2;
    data().logoShown = 1;
    // Read through a connection of its own: the store's buffer must not answer for the disk.
    const auto onDisk = [this](const char* key) {
        return larktest::storedInteger(dataDir(), key, -1);
    };
    EXPECT_EQ(onDisk("iUserCoin"), 200);
    EXPECT_EQ(onDisk("iUserStageZone1"), 5);
    EXPECT_EQ(onDisk("isMusicOn"), 0);
    EXPECT_EQ(onDisk("isSoundOn"), 0);
    EXPECT_EQ(onDisk("iUserChar"), 3);
    restart();
    EXPECT_EQ(data().getUserCoin(), 200);
    EXPECT_EQ(data().getUserStage(1), 5);
    EXPECT_EQ(data().getIsMusicOn(), 0);
    EXPECT_EQ(data().getIsSoundOn(), 0);
    EXPECT_EQ(data().getUserChar(), 3);
    // Run fields start afresh.
    EXPECT_EQ(data().currentZone, 0);
    EXPECT_EQ(data().logoShown, 0);
}

}  // namespace
