#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void TearDown() override { store().close(); }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    fs::path file() const { return dir_.path() / "store.sqlite3"; }

    /// Reads a key's SQLite type and value text with a separate connection.
    std::pair<std::string, std::string> rawRow(const std::string& key) const {
        const larktest::StoredRow row = larktest::readStoredRow(dir_.path(), key);
        return {row.type, row.text};
    }

    larktest::TempDir dir_;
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
    EXPECT_EQ(stored[0].toJson(), R"({"frame":0,"type":"store","key":"Language","value":"EN"})");
    EXPECT_EQ(stored[1].toJson(), R"({"frame":0,"type":"store","key":"iUserCoin","value":1245})");
    EXPECT_EQ(rawRow("iUserCoin").second, "1245");

    // A store kept in memory only has nothing on disk to report.
    log.clear();
    larktest::writeTextFile(dir_.path() / "not-a-folder", "x");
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
    EXPECT_EQ(store().getIntegerForKey("isMusicOn", 1), 0);
    EXPECT_EQ(store().getStringForKey("Language", ""), "恭喜😀");
}

TEST_F(KeyValueStoreTest, ReopeningForgetsWritesNeverFlushed) {
    ASSERT_TRUE(store().open(dir_.path().string()));
    store().setIntegerForKey("iUserCoin", 100);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("iUserCoin", 945);
    store().setStringForKey("Language", "EN");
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store().open(dir_.path().string());
        for (int i = 1; i <= 50; ++i) {
            store().setIntegerForKey("iUserCoin", i);
            store().flush();
        }
        store().setStringForKey("Language", "CN");
        store().flush();
        store().setIntegerForKey("unflushed", 1);  // never flushed: may be lost
        const char byte = 1;
        [[maybe_unused]] auto written = write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(ready[0]);
    close(ready[1]);

    ASSERT_TRUE(store().open(dir_.path().string()));
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 50);
    EXPECT_EQ(store().getStringForKey("Language", ""), "CN");
}

TEST_F(KeyValueStoreTest, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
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
