// The host calls and the callbacks' hand-over with no host at all (unit tests, the native
// program): every host method counts as missing.

#include "platform/HostCallbacks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "platform/AdmobHelper.h"
#include "platform/SDKInterfaceJNI.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JsonLine.h"

namespace {

// Fixture for the callbacks with no Java host behind them. The reset comes before each test so
// that balances count from 300 coins, and the language is set because the credit texts are
// compared in Traditional Chinese.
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

// The int call falls back to 0 and the void calls only leave a log line, so the balance stays at
// 300 and no box opens even after a frame has run.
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
    // Two direct calls plus one each from showAd and hideAd, logged in call order, so index 2 is
    // showAd and index 3 is hideAd.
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

// Joining the thread first proves that both posts are already queued while nothing has changed
// yet. The next frame then runs them in posting order: the credit makes 300 + 945 = 1245 and opens
// its box, and the posted message waits behind it as the one in waiting.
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

using namespace std::string_literals;

// Bytes a host may send that are not valid UTF-8, with what the box shows of each.
struct HostBytes {
    const char* name;
    std::string bytes;
    std::string shown;
};

std::vector<HostBytes> hostBytes() {
    // U+FFFD, the replacement character, as its three UTF-8 bytes. Each rejected byte yields one
    // of its own, so the cut sequence E4 B8 becomes two.
    const std::string r = "\xEF\xBF\xBD";
    return {
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"overlong slash", "\xC0\xAF/", r + r + "/"},
        {"overlong in three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate in UTF-8", "\xED\xA0\x80!", r + r + r + "!"},
        {"sequence cut at the end", "end\xE4\xB8", "end" + r + r},
        {"0xFF", "\xFF\xFF", r + r},
        {"embedded NUL", "before\0after"s, "before" + r + "after"},
    };
}

// Sends each text through the real posting path from another thread, then checks the box, its
// label and the log file.
TEST_F(NoHostTest, HostTextThatIsNotUtf8IsShownAndLoggedValid) {
    const std::string path = (dataDir() / "events.jsonl").string();
    ASSERT_TRUE(lark::EventLog::getInstance().open(path));
    for (const auto& c : hostBytes()) {
        SCOPED_TRACE(c.name);
        // Capturing the case by reference is fine because the thread is joined within the same
        // turn of the loop.
        std::thread host([&c] { postMessageBox(c.bytes, c.bytes); });
        host.join();
        runFrames(1);
        ASSERT_TRUE(boxes().isShowing());
        EXPECT_EQ(boxes().current()->getMessage(), c.shown);
        EXPECT_EQ(boxes().current()->getTitle(), c.shown);
        EXPECT_EQ(boxes().current()->getTextLabel()->getString(), c.shown);
        // Without this the next case would queue behind this box and current() would still return
        // the old text.
        boxes().dismiss();
    }
    // The log is closed before it is read back, so that its last lines are in the file.
    lark::EventLog::getInstance().close();
    std::ifstream in(path, std::ios::binary);
    int boxLines = 0;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(larktest::isJsonObjectLine(line)) << line;
        boxLines += line.find("\"message_box\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(boxLines, static_cast<int>(hostBytes().size()));
}

// Code points of a valid UTF-8 text.
std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    // Counts the bytes that do not have the form 10xxxxxx, which are the first bytes of
    // characters: 漢 takes three bytes and counts once. This holds only for valid UTF-8.
    for (const char ch : text)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

TEST_F(NoHostTest, AHugeHostMessageIsCutBeforeItIsLaidOut) {
    std::string huge;
    // Each turn adds four characters of three bytes, so the text ends just above 1 MiB, at 1048584
    // bytes.
    while (huge.size() < (1u << 20))
        huge += "漢字測試";
    std::thread host([&huge] { postMessageBox(huge, huge); });
    host.join();
    runFrames(1);
    ASSERT_TRUE(boxes().isShowing());
    const std::string& shown = boxes().current()->getMessage();
    // The extra code point is the ellipsis that marks the cut.
    EXPECT_EQ(codePoints(shown), lark::kMessageTextLimit + 1);
    EXPECT_TRUE(shown.ends_with("…"));
    // The ellipsis takes three bytes in UTF-8. What is left without it must be the unchanged start
    // of the original.
    EXPECT_TRUE(huge.starts_with(shown.substr(0, shown.size() - 3)));
    EXPECT_EQ(codePoints(boxes().current()->getTitle()), lark::kMessageTitleLimit + 1);
    const auto logged = events("message_box");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text("text"), shown);
}

// Calls showMessageBox directly, with no posting and no frame run, so the limit also applies
// outside the host's path and the box is up at once.
TEST_F(NoHostTest, AHugeTextShownByTheGameItselfIsCutToo) {
    lark::showMessageBox(std::string(100000, 'x'), "t");
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), std::string(lark::kMessageTextLimit, 'x') + "…");
}

}  // namespace
