// What the desktop host does instead of a store, against a real JVM: packs are given and the
// run's first says so, store pages say they cannot open. Every word reaches the game through
// the host's message-box callback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/TaskQueue.h"
#include "game/record/CoinObserver.h"
#include "tests/platform/HostFixture.h"
#include "tests/platform/JavaVm.h"

namespace {

using larktest::awaitHostWorkers;
using larktest::hostCallCount;
using larktest::kFreePacks;
using larktest::kHostTitle;
using larktest::kNoStorePages;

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

class DesktopStoreTest : public larktest::HostTest {
  protected:
    /// Calls the host method, lets its answer land and returns the boxes it brought.
    std::vector<std::string> press(const char* method) {
        host().CallJavaVoidVoid(method);
        awaitHostWorkers();
        runFrames(1);
        return closeAllBoxes();
    }
};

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

}  // namespace
