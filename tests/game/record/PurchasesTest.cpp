// A completed purchase: credited through the record, flagged and confirmed by language.
#include "game/record/Purchases.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"

namespace {

class PurchaseTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data().resetRunFields();
        data().language = "TW";
    }
    static GameData& data() { return *GameData::getInstance(); }
    lark::MessageBoxQueue& boxes() { return lark::messageBoxes(); }
};

TEST_F(PurchaseTest, PurchaseCreditsFlagsAndConfirms) {
    creditPurchase(945);
    EXPECT_EQ(data().getUserCoin(), 1245);
    EXPECT_TRUE(data().coinsChanged);
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "恭喜獲得945金幣");
    EXPECT_EQ(boxes().current()->getTitle(), "訊息");
}

TEST_F(PurchaseTest, PurchaseInAnUnknownLanguageCreditsWithoutABox) {
    data().language = "NONE";
    creditPurchase(300);
    EXPECT_EQ(data().getUserCoin(), 600);
    EXPECT_TRUE(data().coinsChanged);
    EXPECT_FALSE(boxes().isShowing());
}

TEST_F(PurchaseTest, NonPositivePurchasesGoThroughTheRecordAndNeverGoBelowZero) {
    struct Case {
        int coins;
        int balance;  // after the purchase, starting from the balance before it
        const char* text;
    };
    const Case cases[] = {
        {0, 300, "恭喜獲得0金幣"},           {-100, 200, "恭喜獲得-100金幣"},
        {-100000, 0, "恭喜獲得-100000金幣"}, {INT_MIN, 0, "恭喜獲得-2147483648金幣"},
        {945, 945, "恭喜獲得945金幣"},
    };
    for (const Case& c : cases) {
        data().coinsChanged = false;
        creditPurchase(c.coins);
        EXPECT_EQ(data().getUserCoin(), c.balance) << c.coins;
        EXPECT_TRUE(data().coinsChanged) << c.coins;
        ASSERT_TRUE(boxes().isShowing()) << c.coins;
        EXPECT_EQ(boxes().current()->getMessage(), c.text);
        boxes().dismiss();
    }
}

}  // namespace
