// The free-coins dialog: its rows by language, and the rewards settled at the close, each
// paid once, the share once a calendar day. Every date is set as `--now` sets it.
#include "game/coins/FreeCoinLayer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "tests/game/coins/CoinsFixture.h"
#include "tests/game/record/CoinsHeard.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using larktest::childOf;
using larktest::countOf;

constexpr const char* kLike = "images/FreeCoinLayer/Share/LikeBtn.png";
constexpr const char* kShare = "images/FreeCoinLayer/Share/ShareBtn.png";
constexpr const char* kClose = "images/FreeCoinLayer/MsgCloceBtn.png";
// The index is the dialog's row: 0 the like, 1 the share, 2 to 6 the titles, so Dunmere is row 2
// and Bellwort row 4. Fennick has no row, yet the close asks the host about it as well.
const std::vector<std::string> kRowPictures = {
    kLike,
    kShare,
    "images/FreeCoinLayer/Share/ProjectDunmereBtn.png",
    "images/FreeCoinLayer/Share/ProjectAmberlyBtn.png",
    "images/FreeCoinLayer/Share/ProjectBellwortBtn.png",
    "images/FreeCoinLayer/Share/ProjectElsketBtn.png",
    "images/FreeCoinLayer/Share/ProjectCorvaneBtn.png",
};

/// A wall clock one second later at every reading: two readings of one moment would straddle
/// midnight.
class TickingCalendar : public lark::Calendar {
  public:
    // The first reading gives the start itself, the second one second more.
    explicit TickingCalendar(std::int64_t start) : next_(start) {}
    std::int64_t epochSeconds() const override { return next_++; }

  private:
    // Mutable because epochSeconds is const and still has to advance the time.
    mutable std::int64_t next_;
};

// Each test starts at ten in the morning of 5 March 2027, with 300 coins and a host that answers 0
// to every install question until told otherwise.
class FreeCoinLayerTest : public larktest::CoinsTest {
  protected:
    void SetUp() override {
        CoinsTest::SetUp();
        setNow("2027-03-05T10:00:00");
    }
    // The dialog is looked up on the screen after a frame, so when one is already open the caller
    // gets that one back.
    FreeCoinLayer* open() {
        openFreeCoins(screen(), 2);
        runFrames(1);
        return childOf<FreeCoinLayer>(screen());
    }
    /// Opens, presses the pictures in order, and closes with the close button.
    void openPressAndClose(const std::vector<std::string>& pictures) {
        // Like the check after the close, this leaves only the helper when it fails; the test goes
        // on to its own checks.
        ASSERT_NE(open(), nullptr);
        for (const std::string& picture : pictures)
            press(picture);
        press(kClose);
        ASSERT_EQ(countOf<FreeCoinLayer>(screen()), 0);
    }
    static int coins() { return GameData::getInstance()->getUserCoin(); }
    // Reads the file and not the store in memory, so a value that was set but never written out
    // does not pass.
    std::string onDisk(const std::string& key) const {
        return larktest::readStoredRow(dataDir(), key).text;
    }
    /// Whether row r is offered: its button enabled with its picture, its label shown; a
    /// row not offered shows its disabled picture and no label.
    static bool offered(const FreeCoinLayer* dialog, int row) {
        // A missing dialog is reported as a failure here, since false alone would satisfy a test
        // that expects the row to be closed.
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog";
            return false;
        }
        const auto r = static_cast<std::size_t>(row);
        // The title buttons have an array of their own that starts at row 2: row 4 is
        // downloadButtons[2].
        const lark::MenuItemImage* button = row == 0   ? dialog->likeButton
                                            : row == 1 ? dialog->shareButton
                                                       : dialog->downloadButtons[r - 2];
        const std::string& picture = kRowPictures[r];
        // Cuts off the four characters of ".png" and adds the ending again: LikeBtn.png becomes
        // LikeBtn2.png.
        const std::string disabled = picture.substr(0, picture.size() - 4) + "2.png";
        // Picture and label are checked against the button's state on every call, so a test that
        // only asks whether a row is open also proves that the row looks that way.
        EXPECT_EQ(button->getImageName(), button->isEnabled() ? picture : disabled);
        EXPECT_EQ(dialog->rowLabels[r]->isVisible(), button->isEnabled());
        return button->isEnabled();
    }
};

// The unknown language XX leaves the labels empty but closes no row. Nothing is pressed and the
// host reports no title, so each close leaves the 300 coins alone and the next language starts
// from the same record.
TEST_F(FreeCoinLayerTest, AFreshInstallOffersEveryRowLabelledInItsLanguage) {
    const struct {
        const char* language;
        const char* like;
        const char* share;
        const char* download;
    } cases[] = {
        {"TW", "按讚", "每日分享", "下載"},
        {"CN", "按赞", "每日分享", "下载"},
        {"EN", "Like", "Share", "Download"},
        {"XX", "", "", ""},
    };
    for (const auto& c : cases) {
        GameData::getInstance()->language = c.language;
        FreeCoinLayer* dialog = open();
        ASSERT_NE(dialog, nullptr) << c.language;
        EXPECT_EQ(dialog->getLocalZOrder(), 2);
        for (int row = 0; row < FreeCoinLayer::kRows; ++row) {
            EXPECT_TRUE(offered(dialog, row)) << c.language << " row " << row;
            EXPECT_TRUE(findButton(kRowPictures[static_cast<std::size_t>(row)]));
            const std::string expected = row == 0 ? c.like : row == 1 ? c.share : c.download;
            EXPECT_EQ(dialog->rowLabels[static_cast<std::size_t>(row)]->getString(), expected)
                << c.language << " row " << row;
        }
        press(kClose);
        EXPECT_EQ(coins(), 300) << c.language;
        EXPECT_TRUE(takeBoxes().empty());
    }
}

TEST_F(FreeCoinLayerTest, ALikePressedTwiceIsPaidOnceAndThenOfferedNoMore) {
    // Both presses reach the host at once, but the reward is settled at the close, where two
    // presses count as one like: 300 + 150 = 450.
    openPressAndClose({kLike, kLike});
    EXPECT_EQ(host().count("LikeOnFB"), 2);
    EXPECT_EQ(coins(), 450);
    EXPECT_EQ(coinsOnDisk(), 450);
    EXPECT_EQ(onDisk("IsGetLikeCoinAlready"), "1");
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"訊息|粉絲團按讚, 恭喜獲得150金幣"});

    FreeCoinLayer* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(offered(again, 0));
    EXPECT_TRUE(offered(again, 1));
    // Its place takes no taps: nothing is asked of the host, and nothing is paid.
    const lark::Vec2 at =
        again->likeButton->convertToWorldSpace({again->likeButton->getContentSize().width / 2,
                                                again->likeButton->getContentSize().height / 2});
    // A plain tap at the button's centre, because press() fails when no enabled button shows the
    // picture.
    tap(at.x, at.y);
    press(kClose);
    // Still the two calls from the first dialog.
    EXPECT_EQ(host().count("LikeOnFB"), 2);
    EXPECT_EQ(coins(), 450);
}

// A dialog that goes away unclosed (the title screen leaves) pays nothing and records
// nothing, so neither the like nor the day's share is used up.
TEST_F(FreeCoinLayerTest, ADialogGoneWithoutItsCloseRecordsNothing) {
    // The presses do reach the host; only the close turns them into coins and marks. Removing the
    // node skips that step, so the next dialog finds the record untouched and offers both rows
    // again.
    FreeCoinLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    press(kLike);
    press(kShare);
    EXPECT_EQ(host().count("ShareOnAndroid"), 1);
    dialog->removeFromParentAndCleanup(true);
    runFrames(1);
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(larktest::readStoredRow(dataDir(), "ShareTime").type, "missing");
    EXPECT_EQ(larktest::readStoredRow(dataDir(), "ShareDay").type, "missing");
    EXPECT_EQ(larktest::readStoredRow(dataDir(), "IsGetLikeCoinAlready").type, "missing");

    FreeCoinLayer* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(offered(next, 0));
    EXPECT_TRUE(offered(next, 1));
}

// Three presses make three host calls and one payment, 300 + 50 = 350. The record keeps both the
// moment of the share and its day of the month.
TEST_F(FreeCoinLayerTest, AShareIsPaidOnceForThreePressesAndRecordedWithItsDay) {
    openPressAndClose({kShare, kShare, kShare});
    EXPECT_EQ(host().count("ShareOnAndroid"), 3);
    EXPECT_EQ(coins(), 350);
    EXPECT_EQ(coinsOnDisk(), 350);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"訊息|分享遊戲給朋友, 恭喜獲得50金幣"});
    EXPECT_EQ(onDisk("ShareTime"), std::to_string(instantOf("2027-03-05T10:00:00")));
    EXPECT_EQ(onDisk("ShareDay"), "5");
}

// The share opens again on another calendar date, not another day of the month, and never
// before the last share (a clock set back).
TEST_F(FreeCoinLayerTest, TheShareOpensOncePerCalendarDay) {
    openPressAndClose({kShare});
    ASSERT_EQ(coins(), 350);
    takeBoxes();
    // No case presses the share, so all of them are measured against the one made on 5 March at
    // ten. The April and 2028 cases have the same day of the month as the record, 5, and would
    // stay closed if ShareDay alone decided.
    const struct {
        const char* now;
        bool offered;
    } cases[] = {
        {"2027-03-05T23:59:59", false},  // later the same day
        {"2027-03-04T12:00:00", false},  // the clock set back a day
        {"2027-03-05T09:00:00", false},  // set back within the day
        {"2027-03-06T00:00:00", true},   // the next day
        {"2027-04-05T10:00:00", true},   // a month later, the same day of the month
        {"2028-03-05T10:00:00", true},   // a year later
    };
    for (const auto& c : cases) {
        setNow(c.now);
        FreeCoinLayer* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(offered(dialog, 1), c.offered) << c.now;
        press(kClose);
    }
}

// One reading of the clock decides a refresh and a settlement, however close to midnight.
TEST_F(FreeCoinLayerTest, OneMomentDecidesTheShareAtMidnight) {
    setNow("2027-03-05T10:00:00");
    openPressAndClose({kShare});
    takeBoxes();
    // The first reading is the last second of the 5th and the second is already the 6th. Code that
    // read the clock twice could take the time from one day and the date from the other.
    director().setCalendar(std::make_unique<TickingCalendar>(instantOf("2027-03-05T23:59:59")));
    FreeCoinLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(offered(dialog, 1));  // still the 5th when the dialog was built
    press(kClose);
    lark::KeyValueStore::getInstance().clearAll();

    const std::int64_t lastSecond = instantOf("2027-03-06T23:59:59");
    // Four starts, from 23:59:56 to 23:59:59, move midnight from the fifth reading of the clock to
    // the second. A settlement that used two neighbouring readings among these would then straddle
    // midnight in one of the runs.
    for (std::int64_t start = lastSecond - 3; start <= lastSecond; ++start) {
        lark::KeyValueStore::getInstance().clearAll();
        director().setCalendar(std::make_unique<TickingCalendar>(start));
        openPressAndClose({kShare});
        takeBoxes();
        const std::int64_t time = std::stoll(onDisk("ShareTime"));
        // The stored time is turned back into a date without reading the clock. The settlement may
        // fall on either side of midnight, so the test asks only that the day and the time agree.
        const std::tm local = director().getCalendar().localTime(time);
        EXPECT_EQ(onDisk("ShareDay"), std::to_string(local.tm_mday)) << start - lastSecond;
    }
}

// The moment is about 2.22 billion seconds, above the 2,147,483,647 that a signed 32-bit number
// can hold. Besides the text on disk, the later openings show that the value is read back whole:
// closed on the same evening, open the next morning.
TEST_F(FreeCoinLayerTest, ShareTimeIsStoredWhole64BitsPast2038) {
    setNow("2040-06-15T08:30:00");
    openPressAndClose({kShare});
    EXPECT_EQ(coins(), 350);
    takeBoxes();
    const larktest::StoredRow time = larktest::readStoredRow(dataDir(), "ShareTime");
    EXPECT_EQ(time.type, "integer");
    EXPECT_EQ(time.text, std::to_string(instantOf("2040-06-15T08:30:00")));
    EXPECT_EQ(onDisk("ShareDay"), "15");
    setNow("2040-06-15T20:00:00");
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(offered(childOf<FreeCoinLayer>(screen()), 1));
    press(kClose);
    setNow("2040-06-16T08:00:00");
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(offered(childOf<FreeCoinLayer>(screen()), 1));
}

// Records written before: the share time as a 32-bit number; still read as the same moment.
TEST_F(FreeCoinLayerTest, AnEarlierRecordOfTheShareStillCounts) {
    auto& store = lark::KeyValueStore::getInstance();
    // A moment in 2027, about 1.8 billion seconds, still fits in an int, so the cast loses
    // nothing. It is two hours before the test's clock on the same day, hence the closed row.
    store.setIntegerForKey("ShareTime", static_cast<int>(instantOf("2027-03-05T08:00:00")));
    store.setIntegerForKey("ShareDay", 5);
    store.flush();
    FreeCoinLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(offered(dialog, 1));
}

TEST_F(FreeCoinLayerTest, AnInstalledTitleIsPaidOnceWithoutAPress) {
    host().answers["IsDownloadProjectFennick"] = 1;
    host().answers["IsDownloadProjectBellwort"] = 1;
    // No button is pressed: the close itself asks the host about the titles and pays for the two
    // it reports, 300 + 2 * 150 = 600.
    openPressAndClose({});
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(coinsOnDisk(), 600);
    EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"訊息|下載Fennick, 恭喜獲得150金幣",
                                                     "訊息|下載Bellwort, 恭喜獲得150金幣"}));
    EXPECT_EQ(onDisk("IsDownloadProjectFennick"), "1");
    EXPECT_EQ(onDisk("IsDownloadProjectBellwort"), "1");
    // One question for each title, whether or not it is then paid.
    for (const char* title : {"Fennick", "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"})
        EXPECT_EQ(host().count(std::string("IsDownloadProject") + title), 1) << title;

    // A title paid once is not asked about again; its row is no longer offered.
    FreeCoinLayer* again = open();
    ASSERT_NE(again, nullptr);
    // Row 4 is Bellwort, now paid; row 2 is Dunmere, which the host has not reported.
    EXPECT_FALSE(offered(again, 4));
    EXPECT_TRUE(offered(again, 2));
    press(kClose);
    EXPECT_EQ(host().count("IsDownloadProjectFennick"), 1);
    EXPECT_EQ(host().count("IsDownloadProjectBellwort"), 1);
    // Dunmere is still unpaid, so both closes asked about it, while the two paid titles stay at
    // one question.
    EXPECT_EQ(host().count("IsDownloadProjectDunmere"), 2);
    EXPECT_EQ(coins(), 600);
}

TEST_F(FreeCoinLayerTest, OnlyAnAnswerOfOnePaysAndAnyOtherIsAskedAgain) {
    // Other numbers, 2 among them, do not count as a yes. No mark is written for them, which is
    // why the question comes again at each of the three closes.
    for (const int answer : {2, 0, -1}) {
        host().answers["IsDownloadProjectBellwort"] = answer;
        openPressAndClose({});
        EXPECT_EQ(coins(), 300) << answer;
        EXPECT_EQ(larktest::readStoredRow(dataDir(), "IsDownloadProjectBellwort").type, "missing");
    }
    EXPECT_EQ(host().count("IsDownloadProjectBellwort"), 3);
    // The earlier refusals do not stand in the way: the next close with an answer of 1 pays 150.
    host().answers["IsDownloadProjectBellwort"] = 1;
    openPressAndClose({});
    EXPECT_EQ(coins(), 450);
}

TEST_F(FreeCoinLayerTest, TheStorePagesAreTheHostsAndPayNothingByThemselves) {
    // Skipping the first two pictures leaves the five title buttons, pressed from top to bottom.
    openPressAndClose({kRowPictures.begin() + 2, kRowPictures.end()});
    // The five store pages come first because a press calls the host at once; the six install
    // questions follow at the close, with Fennick in front. All are answered 0, so opening a store
    // page earns nothing.
    EXPECT_EQ(
        host().calls,
        (std::vector<std::string>{
            "DownloadProjectDunmere", "DownloadProjectAmberly", "DownloadProjectBellwort",
            "DownloadProjectElsket", "DownloadProjectCorvane", "IsDownloadProjectFennick",
            "IsDownloadProjectDunmere", "IsDownloadProjectAmberly", "IsDownloadProjectBellwort",
            "IsDownloadProjectElsket", "IsDownloadProjectCorvane"}));
    EXPECT_EQ(coins(), 300);
}

// The share is pressed before the like, yet the like's box comes first: the order of the boxes
// belongs to the settlement, not to the presses.
TEST_F(FreeCoinLayerTest, EverythingDueAtOneCloseGivesEightBoxesInOrder) {
    const struct {
        const char* language;
        std::vector<std::string> boxes;
    } cases[] = {
        {"TW",
         {"訊息|粉絲團按讚, 恭喜獲得150金幣", "訊息|分享遊戲給朋友, 恭喜獲得50金幣",
          "訊息|下載Fennick, 恭喜獲得150金幣", "訊息|下載Dunmere, 恭喜獲得150金幣",
          "訊息|下載Amberly, 恭喜獲得150金幣", "訊息|下載Bellwort, 恭喜獲得150金幣",
          "訊息|下載Elsket, 恭喜獲得150金幣", "訊息|下載Corvane, 恭喜獲得150金幣"}},
        {"CN",
         {"讯息|粉丝团按赞, 恭喜获得150金币", "讯息|分享游戏给朋友, 恭喜获得50金币",
          "讯息|下载Fennick, 恭喜获得150金币", "讯息|下载Dunmere, 恭喜获得150金币",
          "讯息|下载Amberly, 恭喜获得150金币", "讯息|下载Bellwort, 恭喜获得150金币",
          "讯息|下载Elsket, 恭喜获得150金币", "讯息|下载Corvane, 恭喜获得150金币"}},
        {"EN",
         {"Message|Like our fan club and receive 150 coins",
          "Message|You have received 50 coins for share on Facebook",
          "Message|You have received 150 coins for download Fennick",
          "Message|You have received 150 coins for download Dunmere",
          "Message|You have received 150 coins for download Amberly",
          "Message|You have received 150 coins for download Bellwort",
          "Message|You have received 150 coins for download Elsket",
          "Message|You have received 150 coins for download Corvane"}},
        {"XX", {}},  // paid, but no box
    };
    for (const auto& c : cases) {
        // Takes away the marks and the balance of the previous language; otherwise nothing would
        // be due in the second round.
        lark::KeyValueStore::getInstance().clearAll();
        for (const char* title : {"Fennick", "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"})
            host().answers[std::string("IsDownloadProject") + title] = 1;
        GameData::getInstance()->language = c.language;
        // Made anew in each round and before the close, so it holds the balances of this
        // settlement alone.
        const larktest::CoinsHeard heard;
        openPressAndClose({kShare, kLike});
        EXPECT_EQ(coins(), 300 + 150 + 50 + 6 * 150) << c.language;
        EXPECT_EQ(coinsOnDisk(), 1400) << c.language;
        // One change a reward, each told as it is credited.
        ASSERT_EQ(heard.balances.size(), 8U) << c.language;
        EXPECT_EQ(heard.balances.back(), 1400) << c.language;
        EXPECT_EQ(takeBoxes(), c.boxes) << c.language;
    }
}

// The record is read again at the close: what another copy of the game paid meanwhile is
// not paid twice.
TEST_F(FreeCoinLayerTest, TheCloseChecksTheRecordAgain) {
    host().answers["IsDownloadProjectElsket"] = 1;
    ASSERT_NE(open(), nullptr);
    press(kLike);
    press(kShare);
    auto& store = lark::KeyValueStore::getInstance();
    // Written while the dialog is open with its like and share already pressed, so what the dialog
    // knew when it was built is out of date at the close.
    store.setIntegerForKey("IsGetLikeCoinAlready", 1);
    // One minute before the test's clock, so the day's share counts as used.
    store.setInteger64ForKey("ShareTime", instantOf("2027-03-05T09:59:00"));
    store.setIntegerForKey("IsDownloadProjectElsket", 1);
    store.flush();
    press(kClose);
    // All three rewards were due when the dialog opened, and none is paid.
    EXPECT_EQ(coins(), 300);
    EXPECT_TRUE(takeBoxes().empty());
    // The mark is looked at before the host: a title already paid is not even asked about.
    EXPECT_EQ(host().count("IsDownloadProjectElsket"), 0);
}

TEST_F(FreeCoinLayerTest, OneDialogAtATime) {
    FreeCoinLayer* first = open();
    ASSERT_NE(first, nullptr);
    // The second opening adds no dialog, and the lookup finds the first one again.
    EXPECT_EQ(open(), first);
    EXPECT_EQ(countOf<FreeCoinLayer>(screen()), 1);
    // The layer's own factory refuses as well while one is open, so the rule does not rest on
    // openFreeCoins alone.
    EXPECT_EQ(FreeCoinLayer::CreateLayer(), nullptr);
    press(kClose);
    EXPECT_EQ(countOf<FreeCoinLayer>(screen()), 0);
    // The close lifts the block, and a new dialog can be made.
    EXPECT_NE(open(), nullptr);
}

TEST_F(FreeCoinLayerTest, GetTimeReadsTheLocalDateAndTimeByExactName) {
    FreeCoinLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Set after the dialog was built, so the values show that GetTime reads the clock when it is
    // called.
    setNow("2031-11-28T17:42:09");
    // Months count from 1, so November is 11, and the year is given in full. Names must match
    // exactly: "Day", "month" and the empty name give 0.
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"year", 2031}, {"mon", 11}, {"day", 28}, {"hour", 17}, {"min", 42},
        {"sec", 9},     {"Day", 0},  {"", 0},     {"month", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog->GetTime(c.name), c.value) << c.name;
}

}  // namespace
