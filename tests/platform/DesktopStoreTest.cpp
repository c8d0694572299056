// What the desktop host does instead of a store and ads, against a real JVM: packs are
// given and the run's first says so, the video pays once a local day, store pages say they
// cannot open. Every word reaches the game through the host's message-box callback.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/TaskQueue.h"
#include "game/record/CoinObserver.h"
#include "tests/platform/HostFixture.h"
#include "tests/platform/JavaVm.h"

namespace {

namespace fs = std::filesystem;
using larktest::awaitHostWorkers;
using larktest::hostCallCount;
using larktest::kFreePacks;
using larktest::kHostTitle;
using larktest::kNoStorePages;
using larktest::kVideoOnceADay;

/// The title of the box on screen each time the balance changes: what the player has read
/// by the time the coins land.
class BoxAtEachCredit : public CoinObserver {
  public:
    BoxAtEachCredit() { GameData::getInstance()->addCoinObserver(this); }
    ~BoxAtEachCredit() override { GameData::getInstance()->removeCoinObserver(this); }
    BoxAtEachCredit(const BoxAtEachCredit&) = delete;
    BoxAtEachCredit& operator=(const BoxAtEachCredit&) = delete;
    void onCoinsChanged(int /*balance*/) override {
        const auto* box = lark::messageBoxes().current();
        titles.push_back(box != nullptr ? box->getTitle() : "");
    }
    std::vector<std::string> titles;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopStoreTest : public larktest::HostTest {
  protected:
    /// Calls the host method, lets its answer land and returns the boxes it brought.
    std::vector<std::string> press(const char* method) {
        host().CallJavaVoidVoid(method);
        awaitHostWorkers();
        runFrames(1);
        return closeAllBoxes();
    }
    /// The video button's boxes on a fresh start of the host (its file read anew) at `now`.
    std::vector<std::string> videoAfterRestart(const std::string& now) {
        configure({"--host-delay-ms", "5", "--now", now});
        return press("showUnityAds");
    }
    fs::path dayFile() const { return dataDir() / "host-video-day"; }
};

const std::string kVideoPaid = "恭喜獲得20金幣";

TEST_F(DesktopStoreTest, TheRunsFirstPackIsToldFreeThenCreditedAndLaterOnesAreNot) {
    const BoxAtEachCredit credits;
    host().CallJavaVoidVoid("buy945Coins");
    // Told at once through the callback, which waits for the main thread like any other.
    EXPECT_GE(lark::mainThreadTasks().pendingCount(), 1u);
    EXPECT_FALSE(boxes().isShowing());
    awaitHostWorkers();
    EXPECT_EQ(data().getUserCoin(), 300);
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + 945);
    // The notice was on screen when the coins landed, and the game's own word follows it.
    EXPECT_EQ(credits.titles, std::vector<std::string>{kHostTitle});
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getTitle(), kHostTitle);
    EXPECT_EQ(closeAllBoxes(), (std::vector<std::string>{kFreePacks, "恭喜獲得945金幣"}));

    EXPECT_EQ(press("buy300Coins"), std::vector<std::string>{"恭喜獲得300金幣"});
    EXPECT_EQ(press("buy60000Coins"), std::vector<std::string>{"恭喜獲得60000金幣"});
    EXPECT_EQ(data().getUserCoin(), 300 + 945 + 300 + 60000);
    int told = 0;
    for (const auto& box : events("message_box"))
        told += box.text("title") == kHostTitle ? 1 : 0;
    EXPECT_EQ(told, 1);

    // The host started again is a new run: its first pack is told again.
    configure({"--host-delay-ms", "5"});
    EXPECT_EQ(press("buy1725Coins"), (std::vector<std::string>{kFreePacks, "恭喜獲得1725金幣"}));
}

TEST_F(DesktopStoreTest, PacksBoughtTogetherAreToldOnceAndBeforeAnyCoins) {
    configure({"--host-delay-ms", "20"});
    const BoxAtEachCredit credits;
    host().CallJavaVoidVoid("buy3750Coins");
    host().CallJavaVoidVoid("buy13500Coins");
    awaitHostWorkers();
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + 3750 + 13500);
    EXPECT_EQ(credits.titles, (std::vector<std::string>{kHostTitle, kHostTitle}));
    const auto shown = closeAllBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], kFreePacks);
}

TEST_F(DesktopStoreTest, EveryPageThatCannotOpenSaysSoAndPaysNothing) {
    struct Case {
        const char* method;
        bool says;
    };
    // Every title's store page (from the title's row and the free coins), this game's own (the
    // rating's), the maker's other games and the partner; the fan page and the share are
    // paid by the free coins at their close and stay silent.
    const Case cases[] = {
        {"DownloadProjectAmberly", true},
        {"DownloadProjectBellwort", true},
        {"DownloadProjectCorvane", true},
        {"DownloadProjectDunmere", true},
        {"DownloadProjectElsket", true},
        {"DownloadProjectLarkspanCube", true},
        {"OpenMoreGame", true},
        {"OpenVexa", true},
        {"LikeOnFB", false},
        {"ShareOnAndroid", false},
    };
    const std::vector<std::string> nothing;
    const std::vector<std::string> noPages = {kNoStorePages};
    const auto hostBoxes = [this] {
        int count = 0;
        for (const auto& box : events("message_box"))
            count += box.text("title") == kHostTitle ? 1 : 0;
        return count;
    };
    for (const Case& c : cases) {
        const int calls = hostCallCount(c.method);
        const int told = hostBoxes();
        const auto shown = press(c.method);
        EXPECT_EQ(hostCallCount(c.method) - calls, 1) << c.method;
        EXPECT_EQ(shown, c.says ? noPages : nothing) << c.method;
        EXPECT_EQ(hostBoxes() - told, c.says ? 1 : 0) << c.method;
    }
    EXPECT_EQ(data().getUserCoin(), 300);
}

TEST_F(DesktopStoreTest, TheVideoPaysOnceADayAndSaysSoOnTheDayAlreadyPaid) {
    configure({"--host-delay-ms", "5", "--now", "2027-06-01T12:00:00"});
    EXPECT_EQ(press("showUnityAds"), std::vector<std::string>{kVideoPaid});
    EXPECT_EQ(readFile(dayFile()), "2027-06-01\n");
    const auto second = press("showUnityAds");
    EXPECT_EQ(second, std::vector<std::string>{kVideoOnceADay});
    ASSERT_FALSE(events("message_box").empty());
    EXPECT_EQ(events("message_box").back().text("title"), kHostTitle);
    EXPECT_EQ(data().getUserCoin(), 320);
}

TEST_F(DesktopStoreTest, ThePaidDaySurvivesARestartAndEachNewDayPaysAgain) {
    struct Step {
        const char* now;
        bool pays;
    };
    const Step steps[] = {
        {"2027-06-01T23:59:00", true},
        {"2027-06-01T23:59:30", false},  // the same day, a start later
        {"2027-06-02T00:00:00", true},   // a minute on, but a new day
        {"2027-05-20T12:00:00", false},  // a clock set back opens no day again
        {"2027-06-02T18:00:00", false},
        {"2027-06-03T08:00:00", true},
    };
    int expected = 300;
    for (const Step& step : steps) {
        const auto shown = videoAfterRestart(step.now);
        expected += step.pays ? 20 : 0;
        EXPECT_EQ(data().getUserCoin(), expected) << step.now;
        EXPECT_EQ(shown, std::vector<std::string>{step.pays ? kVideoPaid : kVideoOnceADay})
            << step.now;
    }
    EXPECT_EQ(readFile(dayFile()), "2027-06-03\n");
}

TEST_F(DesktopStoreTest, ASkippedVideoLeavesTheDayOpen) {
    configure({"--host-delay-ms", "5", "--video", "skipped", "--now", "2027-06-01T12:00:00"});
    EXPECT_TRUE(press("showUnityAds").empty());
    EXPECT_FALSE(fs::exists(dayFile()));
    EXPECT_EQ(videoAfterRestart("2027-06-01T12:05:00"), std::vector<std::string>{kVideoPaid});
    EXPECT_EQ(data().getUserCoin(), 320);
}

TEST_F(DesktopStoreTest, TwoPressesBeforeTheFirstVideoEndsPayOnce) {
    configure({"--host-delay-ms", "30", "--now", "2027-06-01T12:00:00"});
    host().CallJavaVoidVoid("showUnityAds");
    host().CallJavaVoidVoid("showUnityAds");
    awaitHostWorkers();
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 320);
    // The second is answered at once, the first when its video ends.
    EXPECT_EQ(closeAllBoxes(), (std::vector<std::string>{kVideoOnceADay, kVideoPaid}));
}

TEST_F(DesktopStoreTest, AnUnreadableDayFileCountsAsNothingPaid) {
    larktest::writeTextFile(dayFile(), "yesterday, probably\n");
    EXPECT_EQ(videoAfterRestart("2027-06-01T12:00:00"), std::vector<std::string>{kVideoPaid});
    EXPECT_EQ(readFile(dayFile()), "2027-06-01\n");
}

TEST_F(DesktopStoreTest, AFolderThatCannotKeepTheDayStillPaysOnlyOnceARun) {
    // A data folder under a plain file can never be made.
    larktest::writeTextFile(dataDir() / "plain", "");
    const std::string folder = (dataDir() / "plain" / "data").string();
    configure({"--host-delay-ms", "5", "--data-dir", folder, "--now", "2027-06-01T12:00:00"});
    EXPECT_EQ(press("showUnityAds"), std::vector<std::string>{kVideoPaid});
    EXPECT_EQ(press("showUnityAds"), std::vector<std::string>{kVideoOnceADay});
    EXPECT_EQ(data().getUserCoin(), 320);
}

}  // namespace
