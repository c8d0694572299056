// The host calls and the callbacks' hand-over with no host at all (unit tests, the native
// program): every host method counts as missing.

#include "platform/HostCallbacks.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "platform/AdmobHelper.h"
#include "platform/SDKInterfaceJNI.h"
#include "tests/support/EngineTest.h"

namespace {

class NoHostTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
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
