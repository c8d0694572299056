// The desktop program started on stores that are damaged, out of reach or hold odd values:
// it starts every time, moves aside only what is truly damaged, tells the player on the
// first screen, and loses no good data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/DesktopLocale.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a run that wrote no dump fails on the
// missing text rather than here.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path storeIn(const fs::path& data) {
    return data / "store.sqlite3";
}

/// What the player is told on the first screen.
enum class Told { Nothing, MovedAside, CannotSave };

// One row of the table: how to spoil a fresh data folder, and what the run must show, say and
// leave on disk. What is moved and what is told are separate fields because damage that cannot be
// moved is told as CannotSave.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    bool readOnlyFolder;  // the data folder is made read-only after `make`
    bool movedAside;
    Told told;
    const char* coins;  // the coin label of the first screen
    int goodRowsKept;   // of writeGoodStore's 200 "k" rows, on disk after the run
};

// Puts `sqlValue` into the statement as it stands, so the caller picks the stored type: "'945'" is
// text, "-5" a number. A failed assertion here leaves only this helper; the calling test runs on.
void setCoins(const fs::path& data, const char* sqlValue) {
    larktest::writeGoodStore(data);
    ASSERT_TRUE(larktest::execOnStoreFile(
        data, std::string("UPDATE kv SET value = ") + sqlValue + " WHERE key = 'iUserCoin'"));
}

// "945" is the good store's coin count and "300" what the screen shows when no usable count is
// found. Numbers out of range are held to the nearest limit instead: 9999999999 shows as
// 2147483647 and -5 as 0. Such odd values are not damage, so those cases expect nothing moved,
// nothing told and all 200 rows kept.
const DamageCase kCases[] = {
    {"truncated",
     [](const fs::path& data) {
         larktest::writeGoodStore(data);
         // Keeps the start of the file and cuts inside a page: 40960 bytes would become 20580,
         // which is five pages of 4096 and 100 bytes over.
         fs::resize_file(storeIn(data), fs::file_size(storeIn(data)) / 2 + 100);
     },
     false, true, Told::MovedAside, "300", 0},
    {"random bytes",
     [](const fs::path& data) {
         larktest::writeTextFile(storeIn(data), larktest::randomBytes(16384, 21));
     },
     false, true, Told::MovedAside, "300", 0},
    {"a corrupt page",
     [](const fs::path& data) {
         larktest::writeGoodStore(data);
         // Writes 300 bytes from offset 12296, inside the fourth 4096-byte block. The file header
         // at the start stays whole, so the file still looks like a database and the damage lies
         // deeper.
         larktest::overwriteAt(storeIn(data), 3 * 4096 + 8, larktest::randomBytes(300, 23));
     },
     false, true, Told::MovedAside, "300", 0},
    {"a garbage -wal",
     [](const fs::path& data) {
         larktest::writeGoodStore(data);
         // SQLite checks a write-ahead log's header and checksums before using it, so noise there
         // is ignored and the intact main file must be kept in place.
         larktest::writeTextFile(data / "store.sqlite3-wal", larktest::randomBytes(8192, 29));
     },
     false, false, Told::Nothing, "945", 200},
    {"a zero-byte file", [](const fs::path& data) { larktest::writeTextFile(storeIn(data), ""); },
     false, false, Told::Nothing, "300", 0},
    {"a folder where the file should be",
     [](const fs::path& data) { larktest::writeTextFile(storeIn(data) / "keep.txt", "mine"); },
     false, false, Told::CannotSave, "300", 0},
    {"a read-only data folder", [](const fs::path& data) { larktest::writeGoodStore(data); }, true,
     false, Told::CannotSave, "945", 200},
    // Nothing can be moved there: the file stays as it is and the run goes on in memory.
    {"damage in a read-only folder",
     [](const fs::path& data) {
         larktest::writeTextFile(storeIn(data), larktest::randomBytes(16384, 31));
     },
     true, false, Told::CannotSave, "300", 0},
    {"kv a view",
     [](const fs::path& data) {
         // A sound database file with the wrong schema: SQLite can read through a view but not
         // write to a plain one, so this counts as damage although no byte is corrupt.
         larktest::execOnStoreFile(data,
                                   "CREATE TABLE t(key TEXT PRIMARY KEY, value);"
                                   "CREATE VIEW kv AS SELECT key, value FROM t");
     },
     false, true, Told::MovedAside, "300", 0},
    {"text for an integer", [](const fs::path& data) { setCoins(data, "'lots'"); }, false, false,
     Told::Nothing, "300", 200},
    {"digits as text", [](const fs::path& data) { setCoins(data, "'945'"); }, false, false,
     Told::Nothing, "945", 200},
    {"a huge number", [](const fs::path& data) { setCoins(data, "9999999999"); }, false, false,
     Told::Nothing, "2147483647", 200},
    {"a negative number", [](const fs::path& data) { setCoins(data, "-5"); }, false, false,
     Told::Nothing, "0", 200},
    {"huge progress",
     [](const fs::path& data) {
         larktest::writeGoodStore(data);
         larktest::execOnStoreFile(data, "INSERT INTO kv VALUES('iUserStageZone1', 9999999999)");
     },
     false, false, Told::Nothing, "945", 200},
};

// The script, dump, event log and stderr go to the fixture's own folder, apart from the data
// folder under test, so making the latter read-only does not stop them being written.
class DamagedStoreTest : public ::testing::Test {
  protected:
    struct Run {
        int status = -1;
        std::string events;
        std::string scene;  // the first screen's dump
    };

    /// Starts the game on the first stage (a screen with the coin label) and dumps it.
    Run start(const fs::path& data, bool asAPlayer) const {
        const fs::path work = dir_.path();
        const fs::path dump = work / "scene.json";
        // All cases of a test share this folder; a dump left by the case before would otherwise
        // pass for this run's screen.
        fs::remove(dump);
        larktest::writeTextFile(work / "s.txt", "frames 5\ndump " + dump.string() + "\n");
        // Root writes past file permissions; the game is played without that power.
        const std::string player =
            asAPlayer && geteuid() == 0
                ? "setpriv --bounding-set -dac_override,-dac_read_search,-fowner "
                : "";
        // The desktop locale goes in front because the tests look for the Traditional Chinese
        // messages, unless the store itself names a language.
        const std::string command = larktest::kTraditionalChineseDesktop + player +
                                    LARKSPAN_PROGRAM + " --headless --stage 1:1" + " --script " +
                                    (work / "s.txt").string() + " --events " +
                                    (work / "e.jsonl").string() + " --data-dir " + data.string() +
                                    " 2>" + (work / "stderr.txt").string();
        const int status = std::system(command.c_str());
        // A program ended by a signal has no exit code and is reported as -1, which fails the
        // callers' check for 0.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(work / "e.jsonl"),
                readFile(dump)};
    }

    // Lists the stores moved aside, leaving out their -wal and -shm companions so that one store
    // moved with all its files counts once.
    static std::vector<fs::path> asides(const fs::path& data) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("store.sqlite3.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    larktest::TempDir dir_;
};

// Each case gets a fresh data folder, is spoiled, run once, and then checked on three sides: the
// first screen, the messages in the event log and the files on disk.
TEST_F(DamagedStoreTest, TheGameStartsMovesAsideOnlyDamageTellsThePlayerAndKeepsGoodData) {
    const std::string movedAside = "存檔已損壞，已重新開始。舊存檔移至：";
    const std::string cannotSave = "無法儲存進度";
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        larktest::TempDir caseDir;
        const fs::path& data = caseDir.path();
        c.make(data);
        // Taken after the spoiling and before the run, as the measure for both the moved file and
        // the one left in place. It stays empty where the store's path is a folder.
        const std::string before =
            fs::is_regular_file(storeIn(data)) ? larktest::fileBytes(storeIn(data)) : "";
        const auto writable =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (c.readOnlyFolder)
            fs::permissions(data, writable, fs::perm_options::remove);

        const Run run = start(data, c.readOnlyFolder);
        // Write permission comes back before the first assertion, since a fatal one returns at
        // once and the temporary folder could then not be emptied.
        if (c.readOnlyFolder)
            fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);

        ASSERT_EQ(run.status, 0) << readFile(dir_.path() / "stderr.txt");
        EXPECT_NE(run.events.find(R"("type":"scene","name":"GameScene")"), std::string::npos);
        // The quotes on both sides make the label match whole, so an expected "0" is not found in
        // "300".
        EXPECT_NE(run.scene.find("\"text\":\"" + std::string(c.coins) + "\""), std::string::npos)
            << run.scene;

        const auto moved = asides(data);
        // Fatal because moved[0] is read below whenever a moved store is expected.
        ASSERT_EQ(moved.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of raw bytes.
            EXPECT_TRUE(larktest::fileBytes(moved[0]) == before) << "kept aside as it was";
        }
        // The message must end with the full path of the file really found, closing quote
        // included. The && keeps moved[0] from being read when nothing was moved.
        const bool toldMoved = c.movedAside && run.events.find(movedAside + moved[0].string() +
                                                               "\"") != std::string::npos;
        EXPECT_EQ(toldMoved, c.told == Told::MovedAside) << run.events;
        EXPECT_EQ(run.events.find(cannotSave) != std::string::npos, c.told == Told::CannotSave)
            << run.events;
        if (c.told == Told::Nothing) {
            EXPECT_EQ(run.events.find(R"("type":"message_box")"), std::string::npos) << run.events;
        }

        if (c.readOnlyFolder) {
            EXPECT_TRUE(larktest::fileBytes(storeIn(data)) == before) << "left as it was";
        }
        if (fs::is_directory(storeIn(data))) {
            EXPECT_EQ(larktest::fileBytes(storeIn(data) / "keep.txt"), "mine");
        }
        // Counts rows in the store now in place, so a store moved aside gives 0: the game starts
        // afresh and salvages nothing from it.
        EXPECT_EQ(larktest::goodRowsKept(data), c.goodRowsKept);
    }
}

// The stored Language row must win over the Chinese desktop that start() sets up, which also shows
// that a store that cannot be written is still read.
TEST_F(DamagedStoreTest, AStoreThatCannotBeWrittenIsToldInThePlayersLanguage) {
    larktest::TempDir caseDir;
    larktest::writeGoodStore(caseDir.path());
    ASSERT_TRUE(
        larktest::execOnStoreFile(caseDir.path(), "INSERT INTO kv VALUES('Language', 'EN')"));
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(caseDir.path(), writable, fs::perm_options::remove);
    const Run run = start(caseDir.path(), true);
    fs::permissions(caseDir.path(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(run.status, 0);
    // The pattern stops after the first sentence with no closing quote, leaving the rest of the
    // text free.
    EXPECT_NE(run.events.find(
                  R"("type":"message_box","title":"Message","text":"Progress cannot be saved.)"),
              std::string::npos)
        << run.events;
}

// Limits apply to what is shown, not to what is stored: 9999999999 appears as 2147483647, yet the
// row must be equal before and after the run. Writing the held value back at start-up would fail
// here.
TEST_F(DamagedStoreTest, OddValuesAreShownHeldButStayOnDiskAsTheyWere) {
    for (const char* stored : {"'lots'", "9999999999", "-5"}) {
        SCOPED_TRACE(stored);
        larktest::TempDir caseDir;
        setCoins(caseDir.path(), stored);
        const larktest::StoredRow before = larktest::readStoredRow(caseDir.path(), "iUserCoin");
        ASSERT_EQ(start(caseDir.path(), false).status, 0);
        EXPECT_EQ(larktest::readStoredRow(caseDir.path(), "iUserCoin"), before);
    }
}

}  // namespace
