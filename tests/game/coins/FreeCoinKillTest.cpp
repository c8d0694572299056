// A free-coins settlement killed at every step it takes: the file on disk, read through a
// connection of its own, holds either every mark with its coins or none of them.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "game/coins/FreeCoinLayer.h"
#include "game/flow/Navigation.h"
#include "tests/game/coins/CoinsFixture.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using larktest::childOf;

constexpr const char* kTitles[] = {"Fennick",  "Dunmere", "Amberly",
                                   "Bellwort", "Elsket",  "Corvane"};

class FreeCoinKillTest : public larktest::CoinsTest {
  protected:
    void SetUp() override {
        CoinsTest::SetUp();
        setNow("2027-03-05T10:00:00");
        for (const char* title : kTitles)
            host().answers[std::string("IsDownloadProject") + title] = 1;
    }

    /// Runs like, share and close in a child that kills itself at the close's `step`-th
    /// event; true when it died there, false when the settlement took fewer steps.
    bool killAtStep(int step) {
        openFreeCoins(screen(), 2);
        runFrames(1);
        if (childOf<FreeCoinLayer>(screen()) == nullptr)
            return false;
        press("images/FreeCoinLayer/Share/LikeBtn.png");
        press("images/FreeCoinLayer/Share/ShareBtn.png");
        const auto close = findButton("images/FreeCoinLayer/MsgCloceBtn.png");
        if (!close)
            return false;
        // The child opens the file itself: a connection must not cross a fork.
        lark::KeyValueStore::getInstance().close();
        const pid_t child = fork();
        if (child == 0) {
            lark::KeyValueStore::getInstance().open(dataDir().string());
            int seen = 0;
            lark::EventLog::getInstance().setWatcher([&seen, step](const lark::LogEvent&) {
                if (++seen == step)
                    std::raise(SIGKILL);
            });
            const lark::Vec2 at = bot::centre(close->rect);
            touchDown(at.x, at.y);
            touchUp(at.x, at.y);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        lark::KeyValueStore::getInstance().open(dataDir().string());
        if (auto* dialog = childOf<FreeCoinLayer>(screen()))
            dialog->removeFromParentAndCleanup(true);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_F(FreeCoinKillTest, AKillAtAnyStepLeavesEveryMarkWithItsCoinsOrNone) {
    const std::vector<std::string> marks = [] {
        std::vector<std::string> keys = {"IsGetLikeCoinAlready", "ShareDay"};
        for (const char* title : kTitles)
            keys.push_back(std::string("IsDownloadProject") + title);
        return keys;
    }();
    int paidRuns = 0;
    int step = 1;
    for (; killAtStep(step); ++step) {
        const int coins = larktest::storedInteger(dataDir(), "iUserCoin", 300);
        const bool paid = coins != 300;
        paidRuns += paid;
        EXPECT_EQ(coins, paid ? 1400 : 300) << "killed at step " << step;
        for (const std::string& key : marks) {
            EXPECT_EQ(larktest::readStoredRow(dataDir(), key).type, paid ? "integer" : "missing")
                << key << ", killed at step " << step;
        }
        EXPECT_EQ(larktest::readStoredRow(dataDir(), "ShareTime").type,
                  paid ? "integer" : "missing")
            << "killed at step " << step;
        lark::KeyValueStore::getInstance().clearAll();
        lark::KeyValueStore::getInstance().flush();
    }
    // The settlement was killed before and after it reached the disk.
    EXPECT_GT(step, 8);
    EXPECT_GT(paidRuns, 0);
    EXPECT_LT(paidRuns, step - 1);
}

}  // namespace
