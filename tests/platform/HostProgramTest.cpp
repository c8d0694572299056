// The desktop program started through the Java host, as a player would start it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "tests/support/EngineTest.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Reads one integer from a store the program left behind; -1 when it is missing.
int storedInteger(const std::filesystem::path& database, const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int(statement, 0);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

class HostProgramTest : public ::testing::Test {
  protected:
    /// Runs a program headless with a script; returns its exit code.
    int run(const std::string& program, const std::string& script, const std::string& extra = "") {
        larktest::writeTextFile(dir_.path() / "s.txt", script);
        const std::string command = program + " --headless --script " + path("s.txt") +
                                    " --events " + path("e.jsonl") + " --data-dir " + path("data") +
                                    " " + extra + " 2>" + path("stderr.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    std::string events() const { return readFile(dir_.path() / "e.jsonl"); }
    int storedCoins() const {
        return storedInteger(dir_.path() / "data" / "store.sqlite3", "iUserCoin");
    }
    larktest::TempDir dir_;
};

TEST_F(HostProgramTest, PayThroughTheHostIsStoredShownAndSurvivesTheRun) {
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 2\npay 945\nframes 2\n"), 0)
        << readFile(path("stderr.txt"));
    EXPECT_EQ(storedCoins(), 300 + 945);
    const std::string first = events();
    EXPECT_NE(first.find(R"("type":"log","tag":"main","text":"larkspan_app_init")"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find(R"("type":"store","key":"iUserCoin","value":1245)"), std::string::npos)
        << first;
    EXPECT_NE(first.find(R"("type":"message_box","title":"訊息","text":"恭喜獲得945金幣")"),
              std::string::npos)
        << first;

    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, "pay 945\npay 60000\nframes 1\nok\nframes 1\n"), 0);
    EXPECT_EQ(storedCoins(), 300 + 945 + 945 + 60000);
    const std::string second = events();
    EXPECT_NE(second.find(R"("text":"恭喜獲得945金幣")"), std::string::npos) << second;
    EXPECT_NE(second.find(R"("text":"恭喜獲得60000金幣")"), std::string::npos) << second;
}

// The title's free-coins dialog through the Java host: like, share and a store page reach the
// host and open nothing; the title named with --installed is paid at the close.
TEST_F(HostProgramTest, FreeCoinsThroughTheHostPayWhatItReports) {
    // The panel's share button, then the like, share and first store rows, then the close
    // button.
    const std::string script =
        "wait 2\npress images/MoreGameLayer/share_BtnTW.png\nwait 0.2\n"
        "press images/FreeCoinLayer/Share/LikeBtn.png\n"
        "press images/FreeCoinLayer/Share/ShareBtn.png\n"
        "press images/FreeCoinLayer/Share/ProjectDunmereBtn.png\n"
        "press images/FreeCoinLayer/MsgCloceBtn.png\n"
        "wait 0.2\nok\nok\nok\nframes 2\n";
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, script,
                  "--verbose --now 2027-03-05T10:00:00 --installed Fennick"),
              0)
        << readFile(path("stderr.txt"));
    const std::string log = events();
    // A press on a picture not shown only logs this line.
    EXPECT_EQ(log.find("nothing shows"), std::string::npos) << log;
    EXPECT_EQ(storedCoins(), 300 + 150 + 50 + 150);
    std::size_t at = 0;
    for (const char* expected :
         {R"("method":"LikeOnFB","signature":"()V","found":true)",
          R"("method":"ShareOnAndroid","signature":"()V","found":true)",
          R"("method":"DownloadProjectDunmere","signature":"()V","found":true)",
          R"("method":"IsDownloadProjectFennick","signature":"()I","found":true)",
          R"("text":"粉絲團按讚, 恭喜獲得150金幣")", R"("text":"分享遊戲給朋友, 恭喜獲得50金幣")",
          R"("text":"下載Fennick, 恭喜獲得150金幣")"}) {
        at = log.find(expected, at);
        ASSERT_NE(at, std::string::npos) << expected << "\n" << log;
    }
    const std::string host = readFile(path("stderr.txt"));
    for (const char* call : {"I/host: LikeOnFB", "I/host: ShareOnAndroid",
                             "I/host: DownloadProjectDunmere", "I/host: IsDownloadProjectCorvane"})
        EXPECT_NE(host.find(call), std::string::npos) << call;
}

TEST_F(HostProgramTest, APurchaseDeliveredInTheBackgroundIsKeptAndConfirmed) {
    // Nothing is drawn in the background, and the run ends before the game comes back.
    ASSERT_EQ(
        run(LARKSPAN_HOST_PROGRAM, "frames 2\nbackground\npay 945\nwait 1\nquit\n", "--verbose"), 0)
        << readFile(path("stderr.txt"));
    EXPECT_EQ(storedCoins(), 300 + 945);
    const std::string err = readFile(path("stderr.txt"));
    EXPECT_NE(err.find("I/host: purchaseDelivered"), std::string::npos) << err;
    EXPECT_EQ(err.find("never confirmed"), std::string::npos) << err;
}

TEST_F(HostProgramTest, BackOnTheTitleEndsTheHostWithStatusZero) {
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 2\nback\ndump " + path("after.json") + "\n"), 0)
        << readFile(path("stderr.txt"));
    EXPECT_NE(events().find(R"("type":"scene","name":"StartScene")"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("after.json")));
}

TEST_F(HostProgramTest, MessageThroughTheHostKeepsEmoji) {
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 1\nmessage 恭喜 😀 done|訊息 🎉\n"), 0)
        << readFile(path("stderr.txt"));
    const std::string log = events();
    EXPECT_NE(log.find(R"("type":"message_box","title":"訊息 🎉","text":"恭喜 😀 done")"),
              std::string::npos)
        << log;
}

TEST_F(HostProgramTest, HostOptionsAreCheckedAndTheRestGoesToTheGame) {
    EXPECT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 1\n", "--ad-reward lots"), 2);
    EXPECT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 1\n", "--installed Amberly --frames x"), 2);
}

TEST_F(HostProgramTest, WithoutTheHostPayIsSkipped) {
    ASSERT_EQ(run(LARKSPAN_NATIVE_PROGRAM, "frames 1\npay 945\nframes 1\n", "--verbose"), 0);
    EXPECT_EQ(storedCoins(), -1);  // nothing was ever written
    EXPECT_NE(readFile(path("stderr.txt")).find("'pay' needs the host"), std::string::npos);
}

TEST_F(HostProgramTest, TheNativeProgramsStandInHostPaysFromAThreadOfItsOwn) {
    ASSERT_EQ(run(LARKSPAN_NATIVE_PROGRAM, "frames 1\npay 945\nok\nmessage Hi|There\nframes 1\n",
                  "--stand-in-host"),
              0);
    EXPECT_EQ(storedCoins(), 1245);
    EXPECT_NE(events().find(R"("type":"message_box","title":"There","text":"Hi")"),
              std::string::npos)
        << events();
}

}  // namespace
