/*
 * Tests the key-value store against a real SQLite file in a temporary folder. Setters write to a
 * buffer that getters can read at once; a flush commits the buffer, logs what it stored and lets
 * waiting work run, while a failed flush keeps everything for the next. Results are checked
 * through a separate connection, which sees only what was committed. Some tests simulate a full
 * disk, and others fork children that are killed or that add to the same file together. The store
 * is shared by the whole process, so teardown closes it, and the tests that fork do so while it is
 * closed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <climits>
#include <cstdint>
#include <vector>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
using lark::StoreNotice;
namespace fs = std::filesystem;

/// Runs `work` in a child process until it calls the `ready` it is handed, and kills the child
/// there with SIGKILL, as the system kills an app. True when the child got that far and died
/// by the signal.
bool killOnceReady(const std::function<void(const std::function<void()>& ready)>& work) {
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    // The child starts with a copy of the parent's memory, the store included. Call this while the
    // store is closed, because a SQLite connection must not be carried across a fork.
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        work([&ends] {
            // The byte tells the parent that the work has got this far; pause then holds the child
            // at that spot, with its buffers and open transaction as they are, until the signal
            // comes.
            const char byte = 1;
            [[maybe_unused]] auto written = write(ends[1], &byte, 1);
            pause();
        });
        // Reached only if the work returned without calling ready. _exit ends the child without
        // running the inherited exit handlers or going on with the remaining tests.
        _exit(0);
    }
    // Only the child holds the write end now: one that ends before it is ready ends the read
    // too, rather than leaving the test waiting.
    close(ends[1]);
    char byte = 0;
    // Blocks until the byte arrives, or gives 0 once the child has ended and its write end is
    // closed.
    const bool reached = read(ends[0], &byte, 1) == 1;
    close(ends[0]);
    // The child is not reaped until waitpid, so its pid still belongs to it even if it has already
    // ended. In that case the signal does nothing and the status shows a normal exit.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lark::EventLog::getInstance().clear();
        lark::EventLog::getInstance().setFrame(0);
        store().setNoticeHandler([this](const StoreNotice& notice) { notices_.push_back(notice); });
    }
    void TearDown() override {
        store().close();
        store().setNoticeHandler(nullptr);
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    fs::path file() const { return dir_.path() / "store.sqlite3"; }

    /// Reads a key's SQLite type and value text with a separate connection.
    std::pair<std::string, std::string> rawRow(const std::string& key) const {
        // A key with no committed row comes back with the type "missing", which the tests use to
        // show that a write has not reached the file.
        const larktest::StoredRow row = larktest::readStoredRow(dir_.path(), key);
        return {row.type, row.text};
    }

    static std::vector<lark::LogEvent> storeEvents() {
        return lark::EventLog::getInstance().eventsOfType("store");
    }

    larktest::TempDir dir_;
    std::vector<StoreNotice> notices_;
};

/// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    // Keeps the name as a pointer, so it must outlive the object; the string literals used here
    // do. The old value is copied, since the setenv below may replace what getenv pointed to.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    // Empty when the variable was unset, which differs from set to an empty string: the destructor
    // unsets it in the first case and restores it in the second.
    std::optional<std::string> saved_;
};

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), 300);
    EXPECT_EQ(store().getStringForKey("Language", "TW"), "TW");
}

TEST_F(KeyValueStoreTest, WritesWaitForFlushAndKeepTheirTypes) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 945);
    store().setStringForKey("Language", "EN");
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 945);  // readable before the flush
    EXPECT_EQ(rawRow("iUserCoin").first, "missing");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(rawRow("iUserCoin"), (std::pair<std::string, std::string>{"integer", "945"}));
    EXPECT_EQ(rawRow("Language"), (std::pair<std::string, std::string>{"text", "EN"}));
}

TEST_F(KeyValueStoreTest, WritesAreLoggedAsStoredOnlyOnceOnDisk) {
    lark::EventLog& log = lark::EventLog::getInstance();
    log.setKeepInMemory(true);
    log.setFrame(0);
    log.clear();
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 1245);
    store().setStringForKey("Language", "EN");
    EXPECT_TRUE(log.eventsOfType("store").empty()) << "nothing is on disk before the flush";
    ASSERT_TRUE(store().flush());
    const auto stored = log.eventsOfType("store");
    ASSERT_EQ(stored.size(), 2u);
    // Language comes first although it was set second, so the events of one flush do not follow
    // the order of the writes.
    EXPECT_EQ(stored[0].toJson(), R"({"frame":0,"type":"store","key":"Language","value":"EN"})");
    EXPECT_EQ(stored[1].toJson(), R"({"frame":0,"type":"store","key":"iUserCoin","value":1245})");
    EXPECT_EQ(rawRow("iUserCoin").second, "1245");

    // A store kept in memory only has nothing on disk to report.
    log.clear();
    larktest::writeTextFile(dir_.path() / "not-a-folder", "x");
    // A regular file stands where the folder should be, so the store cannot create its database
    // there and keeps values in memory.
    store().open((dir_.path() / "not-a-folder").string());
    store().setIntegerForKey("iUserCoin", 300);
    store().flush();
    EXPECT_TRUE(log.eventsOfType("store").empty());
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("isMusicOn", 0);
    store().setStringForKey("Language", "恭喜😀");
    store().flush();
    store().close();
    ASSERT_TRUE(store().open(dir_.path().string()));
    // The fallback is 1, so a stored 0 must not be taken for a missing key.
    EXPECT_EQ(store().getIntegerForKey("isMusicOn", 1), 0);
    EXPECT_EQ(store().getStringForKey("Language", ""), "恭喜😀");
}

TEST_F(KeyValueStoreTest, ReopeningForgetsWritesNeverFlushed) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 100);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("iUserCoin", 945);
    store().setStringForKey("Language", "EN");
    // Closing does not flush: the buffered 945 and EN are dropped, and the reopened store answers
    // the committed 100 and the fallback TW.
    store().close();
    ASSERT_TRUE(store().open(dir_.path().string()));
    // A new run answers what the disk holds, never what only the last run's buffer held.
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 100);
    EXPECT_EQ(store().getStringForKey("Language", "TW"), "TW");
    EXPECT_EQ(rawRow("Language").first, "missing");
}

TEST_F(KeyValueStoreTest, DamagedDatabaseIsMovedAsideNotDeleted) {
    std::ofstream(file(), std::ios::binary) << "this is not a database, just words and more words";
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 5);
    EXPECT_TRUE(store().flush());
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        const std::string name = entry.path().filename().string();
        // Only the start of the name is fixed here; the count below shows that exactly one file
        // was set aside, and its bytes must be unchanged.
        if (name.starts_with("store.sqlite3.damaged-")) {
            ++aside;
            std::ifstream in(entry.path());
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, "this is not a database, just words and more words");
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(KeyValueStoreTest, NothingFlushedIsLostWhenTheProcessIsKilled) {
    ASSERT_TRUE(killOnceReady([&](const std::function<void()>& ready) {
        store().open(dir_.path().string());
        for (int i = 1; i <= 50; ++i) {
            store().setIntegerForKey("iUserCoin", i);
            store().flush();
        }
        store().setStringForKey("Language", "CN");
        store().flush();
        store().setIntegerForKey("unflushed", 1);  // never flushed: may be lost
        ready();
    }));

    ASSERT_TRUE(store().open(dir_.path().string()));
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 50);
    EXPECT_EQ(store().getStringForKey("Language", ""), "CN");
}

TEST_F(KeyValueStoreTest, AFailedFlushKeepsItsWritesUntilAFlushSavesThem) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 100);
    ASSERT_TRUE(store().flush());
    {
        // Commits fail while this object lives. The second flush fails with both writes pending,
        // and neither may be dropped from the buffer.
        larktest::DiskFull full;
        store().setIntegerForKey("iUserCoin", 945);
        EXPECT_FALSE(store().flush());
        store().setStringForKey("Language", "EN");
        EXPECT_FALSE(store().flush());
        EXPECT_FALSE(store().isSaved());
    }
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 945);  // the run sees its own writes
    EXPECT_EQ(rawRow("iUserCoin").second, "100");
    ASSERT_EQ(notices_.size(), 1u);  // told once, not at every failed write
    EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::CannotSave);

    // The next write takes the earlier ones with it.
    store().setIntegerForKey("isMusicOn", 0);
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(store().isSaved());
    EXPECT_EQ(rawRow("iUserCoin").second, "945");
    EXPECT_EQ(rawRow("Language").second, "EN");
    EXPECT_EQ(rawRow("isMusicOn").second, "0");
}

TEST_F(KeyValueStoreTest, WorkWaitingForASaveRunsOnceTheDiskHoldsEveryWrite) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    std::vector<std::string> ran;
    // With no write pending there is nothing to wait for, so the work runs inside the call.
    store().whenSaved([&] { ran.emplace_back("at once"); });
    EXPECT_EQ(ran, std::vector<std::string>{"at once"});
    {
        larktest::DiskFull full;
        store().setIntegerForKey("iUserCoin", 945);
        EXPECT_FALSE(store().flush());
        // The work reads the row when it runs, not when it is queued. Its text therefore shows
        // that the value was already committed by then.
        store().whenSaved([&] { ran.push_back("945 on disk: " + rawRow("iUserCoin").second); });
        EXPECT_FALSE(store().flush());
    }
    EXPECT_EQ(ran.size(), 1u);
    ASSERT_TRUE(store().flush());
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], "945 on disk: 945");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(ran.size(), 2u);  // once only

    // Closed before the disk took the write: it never runs.
    {
        larktest::DiskFull full;
        store().setIntegerForKey("iUserCoin", 1000);
        EXPECT_FALSE(store().flush());
        store().whenSaved([&] { ran.emplace_back("never"); });
    }
    store().close();
    ASSERT_TRUE(store().open(dir_.path().string()));
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(KeyValueStoreTest, AStoreEventIsWrittenOnlyOnceTheValueIsOnDisk) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 945);
    store().setStringForKey("Language", "CN");
    EXPECT_TRUE(storeEvents().empty());
    {
        larktest::DiskFull full;
        EXPECT_FALSE(store().flush());
    }
    EXPECT_TRUE(storeEvents().empty());
    ASSERT_TRUE(store().flush());
    const auto events = storeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].toJson(), R"({"frame":0,"type":"store","key":"Language","value":"CN"})");
    EXPECT_EQ(events[1].toJson(), R"({"frame":0,"type":"store","key":"iUserCoin","value":945})");
}

TEST_F(KeyValueStoreTest, AdditionsAreHeldToTheirBoundsAndStoredAtOnce) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    struct Case {
        std::int64_t diff;
        std::int64_t expected;
    };
    // Each on the one before, from the fallback 300, held to 0 ... INT_MAX.
    const Case cases[] = {{-50, 250},     {-1000, 0},           {INT_MAX, INT_MAX}, {1, INT_MAX},
                          {INT64_MIN, 0}, {INT64_MAX, INT_MAX}, {-INT_MAX, 0},      {945, 945}};
    // The first case falls back to 300 and gives 250; 250 - 1000 is -750, held to 0. Later 0 plus
    // INT64_MAX is held to INT_MAX instead of being cut to 32 bits.
    for (const Case& c : cases) {
        EXPECT_EQ(store().addToIntegerForKey("iUserCoin", c.diff, 300, 0, INT_MAX), c.expected)
            << c.diff;
        // Read without a flush in between: the addition commits by itself.
        EXPECT_EQ(rawRow("iUserCoin").second, std::to_string(c.expected));
    }
    store().setStringForKey("words", "lots");
    EXPECT_EQ(store().addToIntegerForKey("words", 5, 300, 0, INT_MAX), 305);  // not a number
    // A value out of bounds is added to as it reads, held: -5 coins read as 0.
    store().setIntegerForKey("iUserCoin", -5);
    // Gives 0 + 10 = 10, where adding to the raw -5 would give 5.
    EXPECT_EQ(store().addToIntegerForKey("iUserCoin", 10, 300, 0, INT_MAX), 10);
}

TEST_F(KeyValueStoreTest, AnAdditionThatFailsToSaveIsAddedOnceWhenItDoes) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    {
        larktest::DiskFull full;
        // Each addition is held to the bounds in turn: 300 + 945 = 1245, then -755 held to 0, then
        // 60. Adding the three differences together only at the flush would reach -695 and store
        // 0, so the later flush must write the result, 60.
        EXPECT_EQ(store().addToIntegerForKey("iUserCoin", 945, 300, 0, INT_MAX), 1245);
        EXPECT_EQ(store().addToIntegerForKey("iUserCoin", -2000, 300, 0, INT_MAX), 0);
        EXPECT_EQ(store().addToIntegerForKey("iUserCoin", 60, 300, 0, INT_MAX), 60);
    }
    EXPECT_EQ(rawRow("iUserCoin").first, "missing");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(rawRow("iUserCoin").second, "60");
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 60);
}

TEST_F(KeyValueStoreTest, TwoProcessesAddingToOneFileLoseNoAddition) {
    // Opening once sets up the database before the children start, and closing it keeps a live
    // connection from being carried into them.
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().close();
    constexpr int kAdds = 200;
    std::vector<pid_t> children;
    for (int copy = 0; copy < 2; ++copy) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            lark::EventLog::getInstance().setKeepInMemory(false);
            bool ok = store().open(dir_.path().string());
            for (int i = 0; i < kAdds; ++i)
                store().addToIntegerForKey("iUserCoin", 1, 300, 0, INT_MAX);
            // What the other copy's lock held back is saved at the end, as a run ends.
            ok = ok && store().flushWaiting() && store().isSaved();
            store().close();
            // The exit code carries the result, since a failed expectation in the child would not
            // be counted in the parent.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The fallback 300 may count only once: two children adding 200 each make 300 + 400 = 700. A
    // lost addition, or a second start from 300, gives a smaller total.
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 300 + 2 * kAdds);
}

TEST_F(KeyValueStoreTest, SixtyFourBitIntegersKeepEveryBit) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    // Two of these lie just outside 32 bits: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN
    // - 1.
    const std::int64_t cases[] = {0, 2147483648LL, 4102444800LL, -2147483649LL, INT64_MAX};
    for (const std::int64_t value : cases) {
        store().setInteger64ForKey("ShareTime", value);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(rawRow("ShareTime"),
                  (std::pair<std::string, std::string>{"integer", std::to_string(value)}));
        store().close();
        ASSERT_TRUE(store().open(dir_.path().string()));
        EXPECT_EQ(store().getInteger64ForKey("ShareTime", -1), value);
    }
    // A value stored by the 32-bit setter reads back the same.
    store().setIntegerForKey("ShareTime", 1457143200);
    EXPECT_EQ(store().getInteger64ForKey("ShareTime", -1), 1457143200);
    EXPECT_EQ(store().getInteger64ForKey("missing", -7), -7);
    // Text that only starts with digits is not read as 12; the getter gives its fallback.
    store().setStringForKey("text", "12x");
    EXPECT_EQ(store().getInteger64ForKey("text", -7), -7);
}

TEST_F(KeyValueStoreTest, ATransactionHoldsInnerFlushesUntilItsEnd) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    // Starts as true so that the test fails if the body never runs to its check.
    bool seenInside = true;
    const bool committed = store().transaction([&] {
        store().setIntegerForKey("IsGetLikeCoinAlready", 1);
        store().flush();
        store().transaction([&] {
            store().addToIntegerForKey("iUserCoin", 150, 300, 0, INT_MAX);  // flushes, held
        });
        // The end of the inner transaction must not commit either; only the outermost one does, so
        // the separate connection still finds both keys missing.
        seenInside = rawRow("IsGetLikeCoinAlready").first != "missing" ||
                     rawRow("iUserCoin").first != "missing";
    });
    EXPECT_TRUE(committed);
    EXPECT_FALSE(seenInside);  // nothing reached the disk before the end
    EXPECT_EQ(rawRow("IsGetLikeCoinAlready"),
              (std::pair<std::string, std::string>{"integer", "1"}));
    EXPECT_EQ(rawRow("iUserCoin"), (std::pair<std::string, std::string>{"integer", "450"}));
    // After it, a flush commits at once again.
    store().setIntegerForKey("iUserCoin", 500);
    store().flush();
    EXPECT_EQ(rawRow("iUserCoin").second, "500");
}

TEST_F(KeyValueStoreTest, AKillInsideATransactionLeavesNoneOfItsWrites) {
    ASSERT_TRUE(killOnceReady([&](const std::function<void()>& ready) {
        store().open(dir_.path().string());
        store().setIntegerForKey("iUserCoin", 300);
        store().flush();
        store().transaction([&] {
            store().setIntegerForKey("IsDownloadProjectFennick", 1);
            store().flush();
            store().setIntegerForKey("iUserCoin", 450);
            store().flush();
            ready();  // killed inside the transaction
        });
    }));
    // The store was never opened in this process; the row is read from the file as the killed
    // child left it.
    EXPECT_EQ(rawRow("iUserCoin"), (std::pair<std::string, std::string>{"integer", "300"}));
    EXPECT_EQ(rawRow("IsDownloadProjectFennick").first, "missing");
}

TEST_F(KeyValueStoreTest, WithoutXdgOrAnAbsoluteHomeTheFolderIsStillAbsolute) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied at once, because getpwuid returns storage that a later call may overwrite.
    const std::string expected = std::string(user->pw_dir) + "/.local/share/larkspan-cube";
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    // Unset, empty and relative all count as no usable HOME, and the folder then comes from the
    // user's passwd entry.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        ScopedEnv noHome("HOME", home);
        EXPECT_EQ(KeyValueStore::defaultDataDir(), expected) << (home != nullptr ? home : "unset");
    }
}

TEST_F(KeyValueStoreTest, DefaultFolderFollowsXdgDataHome) {
    // Sets HOME to the value it already has; the point is the destructor, which undoes the setenv
    // of HOME further down.
    ScopedEnv keepHome("HOME", std::getenv("HOME"));
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate what old points to; after that old is
    // only compared with null.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(KeyValueStore::defaultDataDir(), "/tmp/xdg-test/larkspan-cube");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(KeyValueStore::defaultDataDir(), "/home/player/.local/share/larkspan-cube");
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
