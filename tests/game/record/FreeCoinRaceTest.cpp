// Two copies of the game on one folder settle the same free-coins claim at the same moment:
// each reward is paid once, by one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "game/record/FreeCoins.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreLock.h"
#include "tests/support/StoredOnDisk.h"

namespace {

lark::KeyValueStore& store() {
    return lark::KeyValueStore::getInstance();
}

/// A copy of the game in a child process: opens the folder, says so on `ready`, settles the
/// claim, and exits with the coins it paid itself, in fifties (255 when they were not saved).
pid_t settleInACopy(const std::string& dir, const FreeCoinClaim& claim, int ready) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    lark::EventLog::getInstance().setKeepInMemory(false);
    store().open(dir);
    const char byte = 1;
    [[maybe_unused]] auto written = write(ready, &byte, 1);
    int coins = 0;
    const lark::Calendar calendar;
    settleFreeCoins(claim, 1'800'000'000, calendar, [&coins](const std::vector<PaidReward>& paid) {
        for (const PaidReward& reward : paid)
            coins += reward.coins;
    });
    // A settlement the lock held back runs at the end of the run, as the program's does.
    const bool saved = store().flushWaiting() && store().isSaved();
    store().close();
    _exit(saved ? coins / 50 : 255);
}

TEST(FreeCoinRaceTest, TwoCopiesSettlingTogetherPayEachRewardOnce) {
    FreeCoinClaim claim;
    claim.like = true;
    claim.share = true;
    claim.installed = {"Fennick"};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        larktest::TempDir data;
        ASSERT_TRUE(store().open(data.path().string()));
        store().close();
        std::vector<int> paid;
        {
            // Both read the marks while a third connection holds the writes back, then race
            // for the lock once it goes.
            larktest::StoreLockHolder writer(data.path(),
                                             larktest::StoreLockHolder::Mode::WalWriter);
            ASSERT_TRUE(writer.holding());
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            std::vector<pid_t> copies;
            for (int i = 0; i < 2; ++i)
                copies.push_back(settleInACopy(data.path().string(), claim, ready[1]));
            close(ready[1]);
            char byte = 0;
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            usleep(100'000);
            writer.release();
            for (const pid_t copy : copies) {
                int status = 0;
                waitpid(copy, &status, 0);
                paid.push_back(WIFEXITED(status) ? WEXITSTATUS(status) * 50 : -1);
            }
        }
        // 150 for the like, 50 for the share, 150 for the install: 350 in all, once.
        EXPECT_EQ(paid[0] + paid[1], 350) << paid[0] << " and " << paid[1];
        EXPECT_EQ(larktest::storedInteger(data.path(), "iUserCoin", -1), 300 + 350);
    }
}

}  // namespace
