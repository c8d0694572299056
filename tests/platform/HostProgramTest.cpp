// The desktop program started through the Java host, as a player would start it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/support/DesktopLocale.h"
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

/// How often `text` occurs in `log`.
int occurrences(const std::string& log, const std::string& text) {
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

/// Fails unless every text occurs in `log`, in this order.
void expectInOrder(const std::string& log, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        at = log.find(text, at);
        ASSERT_NE(at, std::string::npos) << text << "\n" << log;
    }
}

// What the desktop host says, as the event log writes it (its lines' breaks as \n).
constexpr char kFreePacks[] =
    R"("title":"Desktop 桌面版","text":"This computer has no store:\ncoin packs are free here.)";
constexpr char kVideoOnceADay[] =
    R"("title":"Desktop 桌面版","text":"The desktop gives the video\nreward once a day.)";
constexpr char kNoStorePages[] =
    R"("title":"Desktop 桌面版","text":"Store pages are not\navailable on this computer.)";
constexpr char kHostTitle[] = R"("title":"Desktop 桌面版")";

class HostProgramTest : public ::testing::Test {
  protected:
    /// Runs a program headless with a script; returns its exit code.
    int run(const std::string& program, const std::string& script, const std::string& extra = "") {
        larktest::writeTextFile(dir_.path() / "s.txt", script);
        const std::string dataDir = giveDataDir_ ? " --data-dir " + path("data") : "";
        const std::string command = larktest::kTraditionalChineseDesktop + environment_ + program +
                                    " --headless --script " + path("s.txt") + " --events " +
                                    path("e.jsonl") + dataDir + " " + extra + " 2>" +
                                    path("stderr.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    std::string events() const { return readFile(dir_.path() / "e.jsonl"); }
    int storedCoins() const {
        return storedInteger(dir_.path() / "data" / "store.sqlite3", "iUserCoin");
    }
    larktest::TempDir dir_;
    /// Without it the game and the host find the data folder themselves.
    bool giveDataDir_ = true;
    /// Put before the program, as "env NAME=VALUE ".
    std::string environment_;
};

/// On stage 1:1, the video button pressed twice, each box closed.
constexpr char kVideoTwice[] =
    "wait 2\npress images/Training.png\nwait 0.5\n"
    "press images/VideoAdBtn.png\nwait 0.2\nok\n"
    "press images/VideoAdBtn.png\nwait 0.2\nok\nframes 2\n";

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
// host and open nothing (the store page says so); the title named with --installed is paid at
// the close.
TEST_F(HostProgramTest, FreeCoinsThroughTheHostPayWhatItReports) {
    // The panel's share button, then the like, share and first store rows, then the close
    // button.
    const std::string script =
        "wait 2\npress images/MoreGameLayer/share_BtnTW.png\nwait 0.2\n"
        "press images/FreeCoinLayer/Share/LikeBtn.png\n"
        "press images/FreeCoinLayer/Share/ShareBtn.png\n"
        "press images/FreeCoinLayer/Share/ProjectDunmereBtn.png\nwait 0.1\nok\n"
        "press images/FreeCoinLayer/MsgCloceBtn.png\n"
        "wait 0.2\nok\nok\nok\nframes 2\n";
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, script, "--now 2027-03-05T10:00:00 --installed Fennick"),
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
          R"("method":"DownloadProjectDunmere","signature":"()V","found":true)", kNoStorePages,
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

// The shop through the Java host: a computer has no store, so the first pack of a run says
// so and every pack is given.
TEST_F(HostProgramTest, PacksThroughTheHostAreGivenAndTheRunsFirstSaysWhy) {
    const std::string toTheShop =
        "wait 2\npress images/StartBtnTW.png\nwait 0.5\npress images/MoneyBG.png\nwait 0.2\n";
    const std::string twoPacks = toTheShop +
                                 "press images/Coin60000Btn.png\nwait 0.2\nok\nok\n"
                                 "press images/Coin300Btn.png\nwait 0.2\nok\n";
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, twoPacks), 0) << readFile(path("stderr.txt"));
    EXPECT_EQ(storedCoins(), 300 + 60000 + 300);
    const std::string first = events();
    EXPECT_EQ(first.find("nothing shows"), std::string::npos) << first;
    EXPECT_EQ(first.find("no message box to close"), std::string::npos) << first;
    expectInOrder(first, {R"("method":"buy60000Coins")", kFreePacks,
                          R"("type":"store","key":"iUserCoin","value":60300)",
                          R"("text":"恭喜獲得60000金幣")", R"("method":"buy300Coins")",
                          R"("text":"恭喜獲得300金幣")"});
    EXPECT_EQ(occurrences(first, kHostTitle), 1) << first;

    // The next start is a new run: its first pack says it again.
    const std::string onePack = toTheShop + "press images/Coin945Btn.png\nwait 0.2\nok\nok\n";
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, onePack), 0);
    EXPECT_EQ(storedCoins(), 300 + 60000 + 300 + 945);
    expectInOrder(events(), {kFreePacks, R"("text":"恭喜獲得945金幣")"});
}

// The video button through the Java host: once a local day by the game's clock option, the
// day kept in the data folder across starts.
TEST_F(HostProgramTest, TheVideoThroughTheHostPaysOncePerDayAcrossStarts) {
    struct Start {
        const char* now;
        int coins;
        int paid;  // boxes saying 20 coins came
        int refused;
    };
    const Start starts[] = {
        {"2027-06-01T12:00:00", 320, 1, 1},  // the second press the same day
        {"2027-06-01T20:00:00", 320, 0, 2},  // started again later that day
        {"2027-06-02T09:00:00", 340, 1, 1},  // the next morning
    };
    for (const Start& start : starts) {
        const std::string options = std::string("--stage 1:1 --now ") + start.now;
        ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, kVideoTwice, options), 0)
            << readFile(path("stderr.txt"));
        const std::string log = events();
        EXPECT_EQ(log.find("no message box to close"), std::string::npos) << log;
        EXPECT_EQ(occurrences(log, R"("method":"showUnityAds")"), 2) << start.now;
        EXPECT_EQ(occurrences(log, R"("text":"恭喜獲得20金幣")"), start.paid) << start.now;
        EXPECT_EQ(occurrences(log, kVideoOnceADay), start.refused) << start.now;
        EXPECT_EQ(storedCoins(), start.coins) << start.now;
    }
    EXPECT_EQ(readFile(path("data/host-video-day")), "2027-06-02\n");
}

TEST_F(HostProgramTest, TheVideoDayIsKeptInTheGamesOwnDefaultFolder) {
    giveDataDir_ = false;
    environment_ = "env XDG_DATA_HOME=" + path("xdg") + " ";
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, kVideoTwice, "--stage 1:1 --now 2027-06-01T12:00:00"), 0)
        << readFile(path("stderr.txt"));
    const auto folder = dir_.path() / "xdg" / "larkspan-cube";
    EXPECT_EQ(storedInteger(folder / "store.sqlite3", "iUserCoin"), 320);
    EXPECT_EQ(readFile(folder / "host-video-day"), "2027-06-01\n");
}

TEST_F(HostProgramTest, PagesThatCannotOpenSaySoThroughTheHost) {
    // The title's row: a title's store page, the maker's other games; then the partner.
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM,
                  "wait 2\npress images/MoreGameLayer/ProjectAmberly.png\nwait 0.1\nok\n"
                  "press images/MoreGameLayer/moregames_BtnTW.png\nwait 0.1\nok\n"
                  "press images/vexa_icon.png\nwait 0.1\nok\nframes 2\n"),
              0)
        << readFile(path("stderr.txt"));
    const std::string log = events();
    EXPECT_EQ(log.find("nothing shows"), std::string::npos) << log;
    EXPECT_EQ(log.find("no message box to close"), std::string::npos) << log;
    expectInOrder(
        log, {R"("method":"DownloadProjectAmberly")", kNoStorePages, R"("method":"OpenMoreGame")",
              kNoStorePages, R"("method":"OpenVexa")", kNoStorePages});
    EXPECT_EQ(occurrences(log, kHostTitle), 3) << log;
}

TEST_F(HostProgramTest, APurchaseDeliveredInTheBackgroundIsKeptAndConfirmed) {
    // Nothing is drawn in the background, and the run ends before the game comes back.
    ASSERT_EQ(run(LARKSPAN_HOST_PROGRAM, "frames 2\nbackground\npay 945\nwait 1\nquit\n"), 0)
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
    ASSERT_EQ(run(LARKSPAN_NATIVE_PROGRAM, "frames 1\npay 945\nframes 1\n"), 0);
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
