// The callbacks' work and the bridge with no JVM at all (unit tests, the --no-host program).

#include "platform/HostCallbacks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/services/jni/JniHelper.h"
#include "engine/ui/MessageBox.h"
#include "game/GameData.h"
#include "platform/AdmobHelper.h"
#include "platform/HostScript.h"
#include "platform/SDKInterfaceJNI.h"
#include "tests/support/EngineTest.h"

namespace {

struct MessageCase {
    const char* language;
    int coins;
    const char* text;  // null: no box
    const char* title;
};

TEST(PurchaseMessageTest, TextAndTitleFollowTheLanguage) {
    const MessageCase cases[] = {
        {"TW", 945, "恭喜獲得945金幣", "訊息"},
        {"TW", 300, "恭喜獲得300金幣", "訊息"},
        {"CN", 1725, "恭喜获得1725金币", "讯息"},
        {"EN", 60000, "Received 60000 coins", "Message"},
        {"EN", 300, "Received 300 coins", "Message"},
        {"NONE", 300, nullptr, nullptr},
        {"tw", 300, nullptr, nullptr},
        {"", 300, nullptr, nullptr},
    };
    for (const MessageCase& c : cases) {
        const auto message = purchaseMessage(c.coins, c.language);
        if (c.text == nullptr) {
            EXPECT_FALSE(message) << c.language;
            continue;
        }
        ASSERT_TRUE(message) << c.language;
        EXPECT_EQ(message->text, c.text);
        EXPECT_EQ(message->title, c.title);
    }
}

TEST(SplitMessageArgumentTest, SplitsAtTheLastBar) {
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
        {"Hello|Title", {"Hello", "Title"}},
        {"a|b|Title", {"a|b", "Title"}},
        {"no title", {"no title", ""}},
        {"|", {"", ""}},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(splitMessageArgument(argument), expected) << argument;
    }
}

TEST(CoinsFromScriptTest, RoundsAndHoldsToTheHostsIntRange) {
    const std::pair<double, int> cases[] = {
        {945, 945},        {2.5, 3},         {-2.4, -2},
        {1e12, INT_MAX},   {-1e12, INT_MIN}, {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 0},
    };
    for (const auto& [value, coins] : cases)
        EXPECT_EQ(coinsFromScript(value), coins) << value;
}

class NoHostTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(lark::JniHelper::getJavaVM(), nullptr);
        data().resetRunFields();
        data().language = "TW";
    }
    static GameData& data() { return *GameData::getInstance(); }
    lark::MessageBoxQueue& boxes() { return lark::messageBoxes(); }
};

TEST_F(NoHostTest, EveryHostMethodCountsAsMissing) {
    auto* host = SDKInterfaceJNI::getInstance();
    EXPECT_EQ(host->CallJavaVoidInt("IsDownloadProjectAmberly"), 0);
    host->CallJavaVoidVoid("buy945Coins");
    AdmobHelper::showAd();
    AdmobHelper::hideAd();
    EXPECT_FALSE(hostDeliversPurchase(945));
    EXPECT_FALSE(hostDeliversMessage("text", "title"));
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300);
    EXPECT_FALSE(boxes().isShowing());

    const auto calls = events("host_call");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].toJson(), R"({"frame":0,"type":"host_call",)"
                                 R"("method":"IsDownloadProjectAmberly","signature":"()I",)"
                                 R"("found":false})");
    for (const auto& call : calls) {
        EXPECT_EQ(call.text("found"), "false");
    }
    EXPECT_EQ(calls[2].text("method"), "showAd");
    EXPECT_EQ(calls[3].text("signature"), "()V");
}

TEST_F(NoHostTest, PurchaseCreditsFlagsAndConfirms) {
    creditPurchase(945);
    EXPECT_EQ(data().getUserCoin(), 1245);
    EXPECT_TRUE(data().coinsChanged);
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "恭喜獲得945金幣");
    EXPECT_EQ(boxes().current()->getTitle(), "訊息");
}

TEST_F(NoHostTest, PurchaseInAnUnknownLanguageCreditsWithoutABox) {
    data().language = "NONE";
    creditPurchase(300);
    EXPECT_EQ(data().getUserCoin(), 600);
    EXPECT_TRUE(data().coinsChanged);
    EXPECT_FALSE(boxes().isShowing());
}

TEST_F(NoHostTest, NonPositivePurchasesGoThroughTheRecordAndNeverGoBelowZero) {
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

TEST_F(NoHostTest, PostedCallbacksRunOnTheMainThreadAtTheNextFrame) {
    std::thread other([] {
        postPaySuccess(945);
        postMessageBox("from elsewhere", "title");
    });
    other.join();
    EXPECT_EQ(data().getUserCoin(), 300);
    EXPECT_FALSE(boxes().isShowing());
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 1245);
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "恭喜獲得945金幣");
    EXPECT_EQ(boxes().waitingCount(), 1u);
}

}  // namespace
