// The store beside other connections to its file: copies of the game started together on an
// empty folder, files another program holds locked, writes another copy blocks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoreLock.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
using lark::StoreNotice;
using Mode = larktest::StoreLockHolder::Mode;
namespace fs = std::filesystem;

KeyValueStore& store() {
    return KeyValueStore::getInstance();
}

/// Runs `copy(i)` in `count` child processes that all start at one moment; returns their exit
/// statuses (-1 for one that did not exit).
template <typename Copy>
std::vector<int> runTogether(int count, const Copy& copy) {
    int start[2];
    if (pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char byte = 0;
            // Every child wakes when the parent closes its end.
            [[maybe_unused]] auto got = read(start[0], &byte, 1);
            lark::EventLog::getInstance().setKeepInMemory(false);
            _exit(copy(i));
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

/// A second connection of this process to the store file, closed with the object.
class OtherConnection {
  public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    bool exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

  private:
    sqlite3* db_ = nullptr;
};

class StoreContentionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store().setClock(&clock_);
        store().setNoticeHandler([this](const StoreNotice& notice) { notices_.push_back(notice); });
    }
    void TearDown() override {
        store().close();
        store().setNoticeHandler(nullptr);
        store().setClock(nullptr);
        store().setBusyTimeout(2000);
    }
    fs::path file() const { return dir_.path() / "store.sqlite3"; }
    /// Lets `seconds` of the clock pass, with the store's tries of a frame every quarter.
    void passSeconds(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            clock_.advance(0.25);
            store().retryWhenDue();
        }
    }
    int count(StoreNotice::Kind kind) const {
        int n = 0;
        for (const StoreNotice& notice : notices_)
            n += notice.kind == kind ? 1 : 0;
        return n;
    }

    larktest::TempDir dir_;
    lark::VirtualClock clock_;
    std::vector<StoreNotice> notices_;
};

TEST_F(StoreContentionTest, AFileInUseAtTheOpenIsNeverReadAsBlankAndOpensOnALaterTry) {
    for (const Mode mode : {Mode::RollbackExclusive, Mode::WalExclusive}) {
        SCOPED_TRACE(mode == Mode::RollbackExclusive ? "rollback journal" : "WAL");
        store().close();
        notices_.clear();
        larktest::writeGoodStore(dir_.path());
        larktest::StoreLockHolder lock(dir_.path(), mode);
        ASSERT_TRUE(lock.holding());
        store().setBusyTimeout(50);
        EXPECT_FALSE(store().open(dir_.path().string()));
        EXPECT_TRUE(store().isInUse());
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::InUse);
        EXPECT_EQ(notices_[0].detail, file().string());

        // Nothing is read from it or made up for it: reads give the caller's defaults.
        EXPECT_EQ(store().getIntegerForKey("iUserCoin", -1), -1);
        std::vector<std::int64_t> coinsWhenReadable;
        store().whenReadable(
            [&] { coinsWhenReadable.push_back(store().getInteger64ForKey("iUserCoin", -1)); });
        // Work done meanwhile waits for the file and lands on what it holds.
        store().addToIntegerForKey("iUserCoin", 55, 300, 0, INT_MAX);
        store().setStringForKey("Language", "CN");
        EXPECT_FALSE(store().flush());
        EXPECT_FALSE(store().isSaved());

        passSeconds(3);
        EXPECT_TRUE(store().isInUse());
        EXPECT_TRUE(coinsWhenReadable.empty());
        EXPECT_EQ(notices_.size(), 1u) << "told once; tried again quietly";

        lock.release();
        passSeconds(0.5);
        EXPECT_FALSE(store().isInUse());
        EXPECT_TRUE(store().isOpen());
        EXPECT_EQ(coinsWhenReadable, std::vector<std::int64_t>{1000});
        EXPECT_TRUE(store().isSaved());
        EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 1000);
        EXPECT_EQ(larktest::readStoredRow(dir_.path(), "Language").text, "CN");
        EXPECT_EQ(larktest::goodRowsKept(dir_.path()), 200);
        EXPECT_EQ(count(StoreNotice::Kind::CannotSave), 0);
        // Once readable, work asked for runs at once.
        store().whenReadable([&] { coinsWhenReadable.push_back(0); });
        EXPECT_EQ(coinsWhenReadable.size(), 2u);
    }
}

TEST_F(StoreContentionTest, TheEndOfARunOpensAFileInUseOnlyForWhatWaitsForIt) {
    larktest::writeGoodStore(dir_.path());
    larktest::StoreLockHolder lock(dir_.path(), Mode::WalExclusive);
    ASSERT_TRUE(lock.holding());
    store().setBusyTimeout(50);
    EXPECT_FALSE(store().open(dir_.path().string()));
    lock.release();
    // Nothing to save: quitting does not wait for the file.
    EXPECT_TRUE(store().flushWaiting());
    EXPECT_TRUE(store().isInUse());
    store().addToIntegerForKey("iUserCoin", 5, 300, 0, INT_MAX);
    EXPECT_TRUE(store().flushWaiting());
    EXPECT_TRUE(store().isOpen());
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 950);
}

TEST_F(StoreContentionTest, AWriteALockRefusesIsKeptTriedLaterAndToldOnlyOnceItLasts) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    OtherConnection other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    store().setIntegerForKey("isMusicOn", 0);
    EXPECT_FALSE(store().flush());
    store().addToIntegerForKey("iUserCoin", -30, 300, 0, INT_MAX);
    EXPECT_FALSE(store().isSaved());
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 270);  // the run sees its writes
    passSeconds(4);
    EXPECT_TRUE(notices_.empty()) << "a lock of a few seconds is not worth a word";

    passSeconds(2);
    EXPECT_EQ(count(StoreNotice::Kind::CannotSave), 1);
    passSeconds(30);
    EXPECT_EQ(count(StoreNotice::Kind::CannotSave), 1);
    EXPECT_EQ(larktest::readStoredRow(dir_.path(), "isMusicOn").type, "missing");

    ASSERT_TRUE(other.exec("COMMIT"));
    passSeconds(0.25);
    EXPECT_TRUE(store().isSaved());
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "isMusicOn", -1), 0);
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 270);
}

TEST_F(StoreContentionTest, AWaitingFlushWaitsOutALockHeldForAMoment) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setBusyTimeout(10000);
    OtherConnection other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    store().setIntegerForKey("iUserChar", 3);
    EXPECT_FALSE(store().flush());
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.exec("COMMIT");
    });
    EXPECT_TRUE(store().flushWaiting());
    release.join();
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserChar", -1), 3);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(StoreContentionTest, ACheckAndTheWritesItAllowsAreOneTransaction) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    int paid = 0;
    // Pays 150 coins once: the mark and the coins go together, after the mark is read.
    const auto payOnce = [&paid] {
        if (store().getIntegerForKey("IsGetLikeCoinAlready", 0) != 0)
            return;
        store().setIntegerForKey("IsGetLikeCoinAlready", 1);
        store().addToIntegerForKey("iUserCoin", 150, 300, 0, INT_MAX);
        ++paid;
    };
    // Another copy holds the lock: the check waits for it rather than read what may change.
    OtherConnection other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(store().checkAndWrite(payOnce));
    EXPECT_FALSE(store().checkAndWrite(payOnce));  // kept behind the first
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(store().isSaved());
    // The other copy pays it meanwhile.
    ASSERT_TRUE(other.exec("INSERT INTO kv VALUES('IsGetLikeCoinAlready', 1), ('iUserCoin', 450)"));
    ASSERT_TRUE(other.exec("COMMIT"));
    passSeconds(0.25);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(store().isSaved());
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 450);

    // With no one in the way it runs at once.
    ASSERT_TRUE(other.exec("DELETE FROM kv"));
    EXPECT_TRUE(store().checkAndWrite(payOnce));
    EXPECT_TRUE(store().checkAndWrite(payOnce));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 450);
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "IsGetLikeCoinAlready", -1), 1);
}

TEST_F(StoreContentionTest, TwoCopiesStartedTogetherOnAnEmptyFolderBothKeepTheirWrites) {
    constexpr int kRounds = 40;
    int failedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        larktest::TempDir empty;
        const std::string dir = (empty.path() / "data").string();
        const std::vector<int> statuses = runTogether(2, [&dir](int copy) {
            bool ok = store().open(dir);
            store().setIntegerForKey("copy" + std::to_string(copy), 1);
            ok = store().flushWaiting() && ok;
            store().close();
            return ok ? 0 : 1;
        });
        const bool landed = larktest::storedInteger(dir, "copy0", 0) == 1 &&
                            larktest::storedInteger(dir, "copy1", 0) == 1;
        const bool fine = statuses == std::vector<int>{0, 0} && landed;
        failedRounds += fine ? 0 : 1;
        EXPECT_TRUE(fine) << "round " << round << ": statuses " << statuses[0] << ", "
                          << statuses[1] << (landed ? "" : ", a write lost");
    }
    EXPECT_EQ(failedRounds, 0);
}

}  // namespace
