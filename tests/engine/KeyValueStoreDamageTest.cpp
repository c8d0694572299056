// The store against files that are damaged, out of reach, busy, or hold odd values: it
// always starts, moves aside only what is truly damaged, says so, and loses no good data.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
using lark::StoreNotice;
namespace fs = std::filesystem;

// The store is one instance shared by all tests, so whatever a test sets on it, such as its
// handler or busy timeout, is put back in TearDown.
class StoreDamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store().setNoticeHandler([this](const StoreNotice& notice) { notices_.push_back(notice); });
    }
    void TearDown() override {
        // Closed while the handler is still in place; the handler holds `this`, so it must be gone
        // before the fixture is.
        store().close();
        store().setNoticeHandler(nullptr);
        store().setBusyTimeout(2000);
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    const fs::path& dir() const { return dir_.path(); }
    fs::path file() const { return dir() / "store.sqlite3"; }

    /// The names of the files moved aside in the data folder.
    std::vector<fs::path> asides() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            // A file moved aside can take its -wal and -shm companions along. They are left out so
            // that each damaged store counts once.
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    int count(StoreNotice::Kind kind) const {
        int n = 0;
        for (const auto& notice : notices_)
            n += notice.kind == kind ? 1 : 0;
        return n;
    }

    larktest::TempDir dir_;
    std::vector<StoreNotice> notices_;
};

// `damaged` and `saving` are separate because a store can fail to save without being damaged: a
// folder in the file's place is neither moved aside nor written to.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    bool damaged;     // moved aside, a fresh store started
    bool saving;      // writes reach the disk afterwards
    int coins;        // read after the start (945 stored, 300 when lost)
    int keptAtLeast;  // of the good store's 200 "k" rows, on disk after the run
};

fs::path storeIn(const fs::path& dir) {
    return dir / "store.sqlite3";
}

// Reads ask for iUserCoin with a default of 300, so 300 means that nothing was found, while 945
// can only come from the file. An empty file counts as a new store, not a damaged one, because
// SQLite takes a file of zero bytes for an empty database.
const DamageCase kDamageCases[] = {
    {"truncated",
     [](const fs::path& dir) {
         larktest::writeGoodStore(dir);
         // The extra 100 bytes put the cut in the middle of a database page instead of on a page
         // boundary.
         fs::resize_file(storeIn(dir), fs::file_size(storeIn(dir)) / 2 + 100);
     },
     true, true, 300, 0},
    {"random bytes",
     [](const fs::path& dir) {
         larktest::writeTextFile(storeIn(dir), larktest::randomBytes(16384, 7));
     },
     true, true, 300, 0},
    {"a corrupt page",
     [](const fs::path& dir) {
         larktest::writeGoodStore(dir);
         // Offset 12296 is 8 bytes into the fourth page when pages are 4096 bytes. The file header
         // in the first page stays intact, so the damage doesn't show there.
         larktest::overwriteAt(storeIn(dir), 3 * 4096 + 8, larktest::randomBytes(300, 11));
     },
     true, true, 300, 0},
    {"a garbage -wal",
     [](const fs::path& dir) {
         larktest::writeGoodStore(dir);
         // SQLite ignores a write-ahead log without a valid header, so the main file is still
         // good: the coins and all 200 rows must survive.
         larktest::writeTextFile(dir / "store.sqlite3-wal", larktest::randomBytes(8192, 13));
     },
     false, true, 945, 200},
    {"a zero-byte file", [](const fs::path& dir) { larktest::writeTextFile(storeIn(dir), ""); },
     false, true, 300, 0},
    {"a folder in its place",
     [](const fs::path& dir) { larktest::writeTextFile(storeIn(dir) / "keep.txt", "mine"); }, false,
     false, 300, 0},
    {"kv with other column names",
     [](const fs::path& dir) {
         // This and the next two cases are sound SQLite files whose `kv` doesn't have the shape
         // the store needs. They are treated as damaged, and the 945 in them is not carried over.
         larktest::execOnStoreFile(dir,
                                   "CREATE TABLE kv(k TEXT PRIMARY KEY, v);"
                                   "INSERT INTO kv VALUES('iUserCoin', 945)");
     },
     true, true, 300, 0},
    {"kv a view",
     [](const fs::path& dir) {
         larktest::execOnStoreFile(dir,
                                   "CREATE TABLE t(key TEXT PRIMARY KEY, value);"
                                   "CREATE VIEW kv AS SELECT key, value FROM t");
     },
     true, true, 300, 0},
    {"kv without a primary key",
     [](const fs::path& dir) {
         // Without a primary key nothing keeps `key` unique, so one key could have several rows.
         larktest::execOnStoreFile(dir,
                                   "CREATE TABLE kv(key TEXT, value);"
                                   "INSERT INTO kv VALUES('iUserCoin', 945)");
     },
     true, true, 300, 0},
};

TEST_F(StoreDamageTest, OnlyTrulyDamagedFilesAreMovedAsideAndThePlayerIsTold) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        larktest::TempDir caseDir;
        c.make(caseDir.path());
        const fs::path caseFile = storeIn(caseDir.path());
        // Taken before the open, to prove later that the moved file holds the same bytes. The
        // folder case has no bytes to compare.
        const std::string before =
            fs::is_regular_file(caseFile) ? larktest::fileBytes(caseFile) : "";
        notices_.clear();

        EXPECT_EQ(store().open(caseDir.path().string()), c.saving);
        EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), c.coins);
        // asides() looks in the fixture's own folder, while each case here has a separate one, so
        // the search is repeated.
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(caseDir.path())) {
            if (entry.path().filename().string().starts_with("store.sqlite3.damaged-") &&
                !entry.path().string().ends_with("-wal") &&
                !entry.path().string().ends_with("-shm"))
                moved.push_back(entry.path());
        }
        if (c.damaged) {
            ASSERT_EQ(moved.size(), 1u);
            // Compared inside EXPECT_TRUE so that a failure doesn't print the whole of two binary
            // files.
            EXPECT_TRUE(larktest::fileBytes(moved[0]) == before) << "kept as it was";
            ASSERT_EQ(count(StoreNotice::Kind::MovedAside), 1);
            // The list was cleared for this case, so the move must also be the first thing told.
            EXPECT_EQ(notices_[0].detail, moved[0].string());
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(count(StoreNotice::Kind::MovedAside), 0);
        }
        EXPECT_EQ(count(StoreNotice::Kind::CannotSave), c.saving ? 0 : 1);

        // The value must be readable for the rest of the run even when flush can't write it, as in
        // the folder case.
        store().setIntegerForKey("iUserChar", 4);
        EXPECT_EQ(store().flush(), c.saving);
        EXPECT_EQ(store().getIntegerForKey("iUserChar", 1), 4);  // the run goes on either way
        store().close();
        if (c.saving) {
            EXPECT_EQ(larktest::storedInteger(caseDir.path(), "iUserChar", -1), 4);
        } else {
            // The folder and the file in it must come through untouched.
            EXPECT_TRUE(fs::is_directory(caseFile));
            EXPECT_EQ(larktest::fileBytes(caseFile / "keep.txt"), "mine");
        }
        // A good store keeps every row; a damaged one stays whole aside and the fresh one
        // holds nothing made up from it.
        const int kept = larktest::goodRowsKept(caseDir.path());
        EXPECT_GE(kept, c.keptAtLeast);
    }
}

TEST_F(StoreDamageTest, AnAsideNameNeverReplacesAnotherFile) {
    // Two damaged starts within one second, and a file already holding the first name.
    const std::vector<std::string> contents = {"first damaged file, of no use at all",
                                               "second damaged file, of no use either",
                                               "third, the same second most likely"};
    // Each round writes fresh garbage over the store the previous round started, so each open has
    // to move one more file aside, under a name not yet taken.
    for (const std::string& content : contents) {
        larktest::writeTextFile(file(), content + std::string(600, '#'));
        ASSERT_TRUE(store().open(dir().string()));
        store().close();
    }
    std::vector<std::string> kept;
    // The three texts already differ within their first 30 characters, so the padding isn't needed
    // to tell them apart.
    for (const fs::path& aside : asides())
        kept.push_back(larktest::fileBytes(aside).substr(0, 30));
    // Folder listings come in no fixed order. Sorting puts "first", "second" and "third" in the
    // same order as `contents`.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], contents[0].substr(0, 30));
    EXPECT_EQ(kept[1], contents[1].substr(0, 30));
    EXPECT_EQ(kept[2], contents[2].substr(0, 30));
    EXPECT_EQ(count(StoreNotice::Kind::MovedAside), 3);
}

TEST_F(StoreDamageTest, TheDamagedFilesJournalGoesAsideWithIt) {
    larktest::writeTextFile(file(), larktest::randomBytes(8192, 3));
    larktest::writeTextFile(dir() / "store.sqlite3-wal", "the damaged file's journal");
    ASSERT_TRUE(store().open(dir().string()));
    const auto moved = asides();
    ASSERT_EQ(moved.size(), 1u);
    // The journal takes the new name plus "-wal". SQLite pairs a journal with its database by
    // name, so one left behind would sit beside the fresh store as if it belonged to it.
    EXPECT_EQ(larktest::fileBytes(moved[0].string() + "-wal"), "the damaged file's journal");
}

TEST_F(StoreDamageTest, AReadOnlyFileOrFolderIsLeftAloneAndReadForThisRun) {
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
        larktest::TempDir caseDir;
        larktest::writeGoodStore(caseDir.path());
        const fs::path caseFile = storeIn(caseDir.path());
        const std::string before = larktest::fileBytes(caseFile);
        notices_.clear();
        {
            // Permission bits don't hold back a process running as root, so the checks below mean
            // something only where the bits apply to this process.
            larktest::WithoutFileOverrides asAPlayer;
            ASSERT_TRUE(asAPlayer.ok());
            fs::permissions(
                wholeFolder ? caseDir.path() : caseFile,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
            // Open reports false because nothing can be saved, yet the stored rows are still read:
            // 945 coins, not the default of 300.
            EXPECT_FALSE(store().open(caseDir.path().string()));
            EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), 945);
            EXPECT_EQ(store().getStringForKey("k1", ""), std::string(100, 'b'));
            store().setIntegerForKey("iUserCoin", 1000);
            EXPECT_FALSE(store().flush());
            // The refused write still counts for this run, in memory only.
            EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), 1000);
            store().close();
            // The folder has to be writable again before the files in it can be deleted.
            fs::permissions(wholeFolder ? caseDir.path() : caseFile, fs::perms::owner_write,
                            fs::perm_options::add);
        }
        EXPECT_TRUE(larktest::fileBytes(caseFile) == before) << "left as it was";
        // The open and the refused flush together give a single notice.
        EXPECT_EQ(count(StoreNotice::Kind::CannotSave), 1);
        EXPECT_EQ(count(StoreNotice::Kind::MovedAside), 0);
        for (const auto& entry : fs::directory_iterator(caseDir.path()))
            EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos);
    }
}

TEST_F(StoreDamageTest, ABusyFileIsWaitedForThenLeftAlone) {
    larktest::writeGoodStore(dir());
    const std::string before = larktest::fileBytes(file());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the exclusive locking
    // mode shuts them out as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The lock is held for the whole open, so a short timeout keeps the test from waiting the
    // usual 2000.
    store().setBusyTimeout(200);
    EXPECT_FALSE(store().open(dir().string()));
    EXPECT_TRUE(store().isInUse());
    // Nothing of it is read, and a write waits for the file rather than landing elsewhere.
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", -1), -1);
    store().setIntegerForKey("iUserCoin", 5);
    EXPECT_FALSE(store().flush());
    // Closed while the lock still holds, so the waiting 5 never gets a chance to land; the file
    // must still say 945 below.
    store().close();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode a COMMIT doesn't give the lock up; closing the connection does.
    sqlite3_close(other);
    EXPECT_TRUE(asides().empty());
    EXPECT_TRUE(larktest::fileBytes(file()) == before) << "left as it was";
    EXPECT_EQ(count(StoreNotice::Kind::InUse), 1);
    // A file in use is told as InUse alone, even though the flush was refused as well.
    EXPECT_EQ(count(StoreNotice::Kind::CannotSave), 0);
    EXPECT_EQ(larktest::storedInteger(dir(), "iUserCoin", -1), 945);
    ASSERT_TRUE(store().open(dir().string()));  // the next start finds it whole
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), 945);
}

TEST_F(StoreDamageTest, ALockHeldForAMomentIsWaitedOut) {
    larktest::writeGoodStore(dir());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Once the thread has started, only it uses this connection, and it also closes it.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    // Far longer than the 300 milliseconds the lock is held, so the open succeeds by waiting, even
    // on a slow machine.
    store().setBusyTimeout(10000);
    const bool opened = store().open(dir().string());
    // Joined before anything is checked, because destroying a thread that hasn't been joined ends
    // the program.
    release.join();
    EXPECT_TRUE(opened);
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 300), 945);
    // A lock that goes away within the timeout is no news for the player.
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(asides().empty());
}

TEST_F(StoreDamageTest, ValuesOfTheWrongTypeOrSizeAreReadNeverWrapped) {
    // The `value` column has no declared type, so SQLite keeps each value in the type it was
    // inserted with, and text, reals and blobs reach the store as they are.
    ASSERT_TRUE(larktest::execOnStoreFile(
        dir(),
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
        "INSERT INTO kv VALUES('words', 'lots'), ('digits', '945'), ('big', 9999999999),"
        "('justOver', 2147483648), ('negative', -5), ('hugeNegative', -9999999999),"
        "('real', 2.5), ('blob', x'00ff'), ('null', NULL), ('padded', ' 12'),"
        "('bigText', '9999999999')"));
    struct Case {
        const char* key;
        std::int64_t wide;  // read 64-bit, default -1
        int narrow;         // read as int, default -1
    };
    // Whole numbers are accepted as integers or as plain digits in text; a real, a blob, NULL,
    // words or a leading space give the default of -1. Reading as int clamps: 2147483648 is one
    // more than INT_MAX and becomes INT_MAX, where wrapping would have made it negative.
    const Case cases[] = {
        {"words", -1, -1},
        {"digits", 945, 945},
        {"big", 9999999999, INT_MAX},
        {"justOver", 2147483648, INT_MAX},
        {"negative", -5, -5},
        {"hugeNegative", -9999999999, INT_MIN},
        {"real", -1, -1},
        {"blob", -1, -1},
        {"null", -1, -1},
        {"padded", -1, -1},
        {"bigText", 9999999999, INT_MAX},
    };
    ASSERT_TRUE(store().open(dir().string()));
    for (const Case& c : cases) {
        EXPECT_EQ(store().getInteger64ForKey(c.key, -1), c.wide) << c.key;
        EXPECT_EQ(store().getIntegerForKey(c.key, -1), c.narrow) << c.key;
    }
    // Text that is no number is still there for a string read.
    EXPECT_EQ(store().getStringForKey("words", ""), "lots");
    // Odd values in a well-formed table are not damage: nothing is moved and nobody is told.
    EXPECT_TRUE(asides().empty());
    EXPECT_TRUE(notices_.empty());
}

TEST_F(StoreDamageTest, NoticesRaisedBeforeAnyoneListensWaitForTheListener) {
    // Takes away the handler set in SetUp, so that the open below has nobody to tell.
    store().setNoticeHandler(nullptr);
    larktest::writeTextFile(file(), larktest::randomBytes(4096, 5));
    ASSERT_TRUE(store().open(dir().string()));
    EXPECT_TRUE(notices_.empty());
    store().setNoticeHandler([this](const StoreNotice& notice) { notices_.push_back(notice); });
    // The kept notice arrives during setNoticeHandler itself, with no further call to the store.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::MovedAside);
    EXPECT_TRUE(fs::exists(notices_[0].detail));
}

}  // namespace
