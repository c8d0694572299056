// A completed purchase: credited through the record, flagged and confirmed by language.
#include "game/record/Purchases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "tests/game/record/CoinsHeard.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

class PurchaseTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data().resetRunFields();
        // resetRunFields leaves the language at NONE, for which no purchase box is shown, so the
        // box checks need a real one.
        data().language = "TW";
    }
    static GameData& data() { return *GameData::getInstance(); }
    lark::MessageBoxQueue& boxes() { return lark::messageBoxes(); }
    /// The host calls that tell the host a credit is safe.
    std::vector<lark::LogEvent> acknowledgements() const {
        std::vector<lark::LogEvent> found;
        // Read back from the event log, where host calls are recorded with their method name; the
        // log must be cleared between phases or earlier credits are counted too.
        for (const auto& call : events("host_call")) {
            if (call.text("method") == "purchaseDelivered")
                found.push_back(call);
        }
        return found;
    }
};

TEST_F(PurchaseTest, PurchaseCreditsTellsAndConfirms) {
    const larktest::CoinsHeard heard;
    creditPurchase(945);
    EXPECT_EQ(data().getUserCoin(), 1245);
    EXPECT_EQ(heard.balances, std::vector<int>{1245});
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "恭喜獲得945金幣");
    EXPECT_EQ(boxes().current()->getTitle(), "訊息");
}

// Only the box depends on the language; the credit of 300 onto 300 and the telling go ahead.
TEST_F(PurchaseTest, PurchaseInAnUnknownLanguageCreditsWithoutABox) {
    data().language = "NONE";
    const larktest::CoinsHeard heard;
    creditPurchase(300);
    EXPECT_EQ(data().getUserCoin(), 600);
    EXPECT_EQ(heard.balances, std::vector<int>{600});
    EXPECT_FALSE(boxes().isShowing());
}

TEST_F(PurchaseTest, AnAmountOfZeroOrLessCreditsNothingShowsNothingAndIsLogged) {
    for (const int coins : {0, -1, -100000, INT_MIN}) {
        // The log carries over between amounts, so without this the single log entry expected
        // below would be counted together with earlier ones.
        lark::EventLog::getInstance().clear();
        const larktest::CoinsHeard heard;
        creditPurchase(coins);
        EXPECT_EQ(data().getUserCoin(), 300) << coins;
        EXPECT_TRUE(heard.balances.empty()) << coins;
        EXPECT_FALSE(boxes().isShowing()) << coins;
        EXPECT_TRUE(events("store").empty()) << coins;
        EXPECT_TRUE(acknowledgements().empty()) << coins;
        const auto logged = events("log");
        ASSERT_EQ(logged.size(), 1u) << coins;
        EXPECT_EQ(logged[0].text("tag"), "purchase");
        EXPECT_NE(logged[0].text("text").find(std::to_string(coins)), std::string::npos);
    }
    // Refused amounts leave nothing behind: the next real purchase starts from 300.
    creditPurchase(945);
    EXPECT_EQ(data().getUserCoin(), 1245);
}

TEST_F(PurchaseTest, TheHostHearsOfACreditOnlyOnceItsBalanceIsOnDisk) {
    creditPurchase(945);
    ASSERT_EQ(acknowledgements().size(), 1u);
    // The balance was on disk before the host was told.
    const auto& all = lark::EventLog::getInstance().events();
    const auto stored = std::find_if(all.begin(), all.end(),
                                     [](const lark::LogEvent& e) { return e.type == "store"; });
    const auto told = std::find_if(all.begin(), all.end(), [](const lark::LogEvent& e) {
        return e.type == "host_call" && e.text("method") == "purchaseDelivered";
    });
    ASSERT_NE(stored, all.end());
    // The log keeps events in the order they happened, so a smaller index means the write came
    // before the host call.
    EXPECT_LT(stored - all.begin(), told - all.begin());
    EXPECT_EQ(stored->text("value"), "1245");

    lark::EventLog::getInstance().clear();
    {
        // While this object lives the writes fail, so the credit stays in memory and the host is
        // not told.
        larktest::DiskFull full;
        creditPurchase(300);
    }
    EXPECT_EQ(data().getUserCoin(), 1545);  // credited for this run
    EXPECT_TRUE(acknowledgements().empty());
    // Once the disk takes it, the host hears of both credits.
    creditPurchase(60);
    // 1245 + 300 + 60: the later write carries the held credit with it. The log was cleared after
    // the first purchase, so the two acknowledgements are for the 300 and the 60.
    EXPECT_EQ(larktest::storedInteger(dataDir(), "iUserCoin", -1), 1605);
    EXPECT_EQ(acknowledgements().size(), 2u);
}

}  // namespace
