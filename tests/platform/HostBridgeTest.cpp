// The host bridge against a real JVM running the desktop host activity.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/TaskQueue.h"
#include "engine/services/jni/JniHelper.h"
#include "game/coins/FreeCoinLayer.h"
#include "platform/AdmobHelper.h"
#include "platform/jni/HostScript.h"
#include "platform/jni/JniHostCaller.h"
#include "tests/game/record/CoinsHeard.h"
#include "tests/platform/HostFixture.h"
#include "tests/platform/JavaVm.h"

namespace {

using larktest::awaitHostWorkers;
using larktest::hostCallCount;

// A Java class with static methods made for these tests, named with slashes as JNI lookups want
// it.
constexpr char kProbe[] = "org/larkspan/cube/test/HostProbe";

// Each test talks to the host through JNI and reads the outcome from three places: the host's own
// call counts, the event log, and the balance and boxes of the game.
class HostBridgeTest : public larktest::HostTest {
  protected:
    // One flag for each logged call, in the order the calls were made.
    std::vector<bool> foundFlags() const {
        std::vector<bool> flags;
        for (const auto& event : events("host_call")) {
            flags.push_back(event.text("found") == "true");
        }
        return flags;
    }
};

// A JNI method is looked up by name and signature together, so a right name with the wrong return
// type misses just like an unknown one. A miss leaves a Java exception pending, which must be
// cleared before further JNI calls.
TEST_F(HostBridgeTest, MissingOrMismatchedMethodsYieldZeroAndLeaveNoException) {
    EXPECT_EQ(host().CallJavaVoidInt("IsDownloadProjectNowhere"), 0);
    EXPECT_EQ(host().CallJavaVoidInt("showAd"), 0);       // exists, but as "()V"
    host().CallJavaVoidVoid("IsDownloadProjectAmberly");  // exists, but as "()I"
    host().CallJavaVoidVoid("noSuchMethod");
    larktest::expectNoPendingException();
    EXPECT_EQ(hostCallCount("showAd"), 0);
    EXPECT_EQ(hostCallCount("IsDownloadProjectAmberly"), 0);
    // Missed calls are logged too, marked as not found.
    EXPECT_EQ(foundFlags(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(HostBridgeTest, VoidCallsReachTheHostAndAreLogged) {
    host().CallJavaVoidVoid("displayInterstitial");
    AdmobHelper::showAd();
    AdmobHelper::hideAd();
    AdmobHelper::hideAd();
    EXPECT_EQ(hostCallCount("displayInterstitial"), 1);
    EXPECT_EQ(hostCallCount("showAd"), 1);
    EXPECT_EQ(hostCallCount("hideAd"), 2);
    const auto calls = events("host_call");
    ASSERT_EQ(calls.size(), 4u);
    // The second of the four calls, compared as the whole log line. The frame is 0 because the
    // test has run none.
    EXPECT_EQ(calls[1].toJson(),
              R"({"frame":0,"type":"host_call","method":"showAd","signature":"()V","found":true})");
}

TEST_F(HostBridgeTest, InstalledTitlesFollowTheHostOptions) {
    configure({"--installed", "Amberly,Elsket"});
    const std::vector<std::pair<std::string, int>> cases = {
        {"IsDownloadProjectAmberly", 1}, {"IsDownloadProjectBellwort", 0},
        {"IsDownloadProjectCorvane", 0}, {"IsDownloadProjectDunmere", 0},
        {"IsDownloadProjectElsket", 1},  {"IsDownloadProjectFennick", 0}};
    for (const auto& [method, expected] : cases) {
        EXPECT_EQ(host().CallJavaVoidInt(method), expected) << method;
    }
    // All six were found, so each zero above is the host's answer and not the zero of a missing
    // method.
    EXPECT_EQ(foundFlags(), std::vector<bool>(cases.size(), true));
}

// The plain answer of 42 comes first, to show that a value gets through at all. A method that
// throws still counts as found but yields 0, and this is what sets it apart from a failed lookup.
TEST_F(HostBridgeTest, MethodsThatThrowAreClearedAndIntOnesYieldZero) {
    EXPECT_EQ(callJavaStaticMethod(kProbe, "answer", lark::HostSignature::VoidInt).value, 42);
    const auto failed = callJavaStaticMethod(kProbe, "failsWithInt", lark::HostSignature::VoidInt);
    EXPECT_TRUE(failed.found);
    EXPECT_EQ(failed.value, 0);
    // Checked after each throwing call, since a pending exception would spoil the JNI calls that
    // follow.
    larktest::expectNoPendingException();
    EXPECT_TRUE(callJavaStaticMethod(kProbe, "fails", lark::HostSignature::VoidVoid).found);
    larktest::expectNoPendingException();
    // A static lookup does not find an instance method, even with the right name and signature.
    EXPECT_FALSE(
        callJavaStaticMethod(kProbe, "instanceAnswer", lark::HostSignature::VoidInt).found);
    EXPECT_FALSE(callJavaStaticMethod("org/larkspan/cube/NoSuchClass", "answer",
                                      lark::HostSignature::VoidInt)
                     .found);
    larktest::expectNoPendingException();
}

TEST_F(HostBridgeTest, LookupWorksFromANativeThreadTheJvmNeverSaw) {
    // Both start values differ from the expected ones, so a thread that did nothing fails the
    // test.
    bool found = false;
    int value = -1;
    std::thread native([&] {
        lark::JniMethodInfo info;
        found = lark::JniHelper::getStaticMethodInfo(info, "org/larkspan/cube/AppActivity",
                                                     "IsDownloadProjectAmberly", "()I");
        if (found) {
            // A JNIEnv is valid only on its own thread, so the call uses the one the lookup filled
            // in here and not one from the main thread.
            value = info.env->CallStaticIntMethod(info.classID, info.methodID);
            // Native code entered without a Java caller has no return to Java that would free its
            // local references, so it deletes them itself.
            info.env->DeleteLocalRef(info.classID);
        }
    });
    // The join has to come before found and value are read, as the thread writes them without a
    // lock.
    native.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(value, 0);
}

// A host method, the coins it credits and the English text of its box.
struct PackCase {
    const char* method;
    int coins;
    const char* text;
};

TEST_F(HostBridgeTest, EveryCoinPackCreditsItsCoinsFromAWorkerThread) {
    data().language = "EN";
    const PackCase packs[] = {{"buy300Coins", 300, "Received 300 coins"},
                              {"buy945Coins", 945, "Received 945 coins"},
                              {"buy1725Coins", 1725, "Received 1725 coins"},
                              {"buy3750Coins", 3750, "Received 3750 coins"},
                              {"buy13500Coins", 13500, "Received 13500 coins"},
                              {"buy60000Coins", 60000, "Received 60000 coins"}};
    // Runs along with the balance: 300 at the start, 600 after the first pack, 1545 after the
    // second and 80520 after all six.
    int expected = data().getUserCoin();
    for (const PackCase& pack : packs) {
        host().CallJavaVoidVoid(pack.method);
        awaitHostWorkers();
        // The host's worker is done but no frame has run, so the old balance must still stand.
        EXPECT_EQ(data().getUserCoin(), expected) << "credited before the next frame";
        runFrames(1);
        expected += pack.coins;
        EXPECT_EQ(data().getUserCoin(), expected) << pack.method;
        // Compares addresses, which works because the loop binds each pack by reference instead of
        // copying it.
        if (&pack == &packs[0]) {
            // The run's first pack: the desktop says first that there is no store.
            ASSERT_TRUE(boxes().isShowing());
            EXPECT_EQ(boxes().current()->getTitle(), larktest::kHostTitle);
            // Closing the host's notice brings up the coin box queued behind it.
            boxes().dismiss();
        }
        ASSERT_TRUE(boxes().isShowing()) << pack.method;
        EXPECT_EQ(boxes().current()->getMessage(), pack.text);
        EXPECT_EQ(boxes().current()->getTitle(), "Message");
        boxes().dismiss();
    }
}

// The language is left as the fixture sets it. The purchase is delivered straight to the callback
// and not through a pack button, so the desktop's notice about free packs does not come first.
TEST_F(HostBridgeTest, PurchaseOf945InTraditionalChinese) {
    const larktest::CoinsHeard heard;
    ASSERT_TRUE(hostDeliversPurchase(945));
    // The host joined its worker, so the callback already waits in the queue.
    EXPECT_EQ(lark::mainThreadTasks().pendingCount(), 1u);
    EXPECT_TRUE(heard.balances.empty());
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + 945);
    // One entry: the listener heard a single change and was given the new balance, not the
    // difference.
    EXPECT_EQ(heard.balances, std::vector<int>{300 + 945});
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "恭喜獲得945金幣");
    EXPECT_EQ(boxes().current()->getTitle(), "訊息");
}

TEST_F(HostBridgeTest, CallbacksFromAJavaThreadRunOnTheMainThread) {
    // The host's worker has called both callbacks and ended before this thread goes on, so
    // whatever they changed by now was changed on that worker.
    const larktest::CoinsHeard heard;
    ASSERT_TRUE(hostDeliversPurchase(945));
    ASSERT_TRUE(hostDeliversMessage("from a worker", "訊息"));
    EXPECT_EQ(data().getUserCoin(), 300);
    EXPECT_TRUE(heard.balances.empty());
    EXPECT_FALSE(boxes().isShowing());
    EXPECT_TRUE(events("message_box").empty());
    EXPECT_EQ(lark::mainThreadTasks().pendingCount(), 2u);

    // The next frame, run here on the main thread, does the work, in the order called.
    runFrames(1);
    // Read after the frame has run, so it is the number of the frame that did the work.
    const auto frame = director().getTotalFrames();
    EXPECT_EQ(data().getUserCoin(), 300 + 945);
    EXPECT_EQ(heard.balances, std::vector<int>{300 + 945});
    const auto shown = events("message_box");
    // Two boxes are waiting but only one is logged, because a box enters the log when it comes on
    // screen and the second still stands behind the first.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text("text"), "恭喜獲得945金幣");
    EXPECT_EQ(shown[0].frame, frame);
    EXPECT_EQ(closeAllBoxes(), (std::vector<std::string>{"恭喜獲得945金幣", "from a worker"}));
    EXPECT_EQ(lark::mainThreadTasks().pendingCount(), 0u);
}

TEST_F(HostBridgeTest, TwoPurchasesCreditBothAndShowTwoBoxes) {
    data().language = "CN";
    ASSERT_TRUE(hostDeliversPurchase(300));
    ASSERT_TRUE(hostDeliversPurchase(1725));
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + 300 + 1725);
    EXPECT_EQ(closeAllBoxes(), (std::vector<std::string>{"恭喜获得300金币", "恭喜获得1725金币"}));
    // Read after all boxes are closed, since the second is logged only once the first has gone.
    const auto shown = events("message_box");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text("title"), "讯息");
}

// With 50 coins left, -30 would show as 20 and -500 would go below zero, so a debit could not
// hide. INT_MIN is the value whose negation does not fit in an int. The purchase at the end shows
// that the refused amounts do not block a good one: 50 + 945 = 995.
TEST_F(HostBridgeTest, AmountsOfZeroOrLessCreditNothingAndShowNoBox) {
    data().setUserCoinDiff(-250);  // 50 left
    for (const int coins : {-30, 0, -500, INT_MIN}) {
        ASSERT_TRUE(hostDeliversPurchase(coins));
    }
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 50);
    EXPECT_TRUE(closeAllBoxes().empty());
    ASSERT_TRUE(hostDeliversPurchase(945));
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 995);
}

// Three runs of the host on three days. The first pays the usual 20 (300 to 320), the second the
// 35 set by option (355), and the third is skipped and pays nothing.
TEST_F(HostBridgeTest, RewardedVideoPaysOnlyWhenWatched) {
    data().language = "EN";
    const int before = hostCallCount("showUnityAds");  // the host counts its whole run
    // A day each: the desktop pays a video once a day.
    configure({"--host-delay-ms", "5", "--now", "2027-06-01T12:00:00"});
    host().CallJavaVoidVoid("showUnityAds");
    awaitHostWorkers();
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 320);

    configure({"--host-delay-ms", "5", "--ad-reward", "35", "--now", "2027-06-02T12:00:00"});
    host().CallJavaVoidVoid("showUnityAds");
    awaitHostWorkers();
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 355);

    configure({"--host-delay-ms", "5", "--video", "skipped", "--now", "2027-06-03T12:00:00"});
    host().CallJavaVoidVoid("showUnityAds");
    awaitHostWorkers();
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 355);
    // The boxes were left open through all three runs, so both rewards come out here in order and
    // the skipped video adds none.
    EXPECT_EQ(closeAllBoxes(),
              (std::vector<std::string>{"Received 20 coins", "Received 35 coins"}));
    // The skipped video counts as a call too. The difference is needed because configure does not
    // set the host's count back.
    EXPECT_EQ(hostCallCount("showUnityAds") - before, 3);
}

// 8 threads with 40 calls of 3 coins each make 320 payments and 960 coins, so the balance must end
// at 1260. The message threads then add another 320 boxes. All of it is queued before the one
// frame that works it off.
TEST_F(HostBridgeTest, ManyJavaThreadsAtOnceLoseNothingAndRunNothingTwice) {
    data().language = "EN";
    constexpr int kThreads = 8, kCallsEach = 40, kCoins = 3;
    lark::JniMethodInfo info;
    // Three ints and no result: threads, calls for each thread and coins for each call.
    ASSERT_TRUE(lark::JniHelper::getStaticMethodInfo(info, kProbe, "payFromThreads", "(III)V"));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, kThreads, kCallsEach, kCoins);
    info.env->DeleteLocalRef(info.classID);
    ASSERT_TRUE(lark::JniHelper::getStaticMethodInfo(info, kProbe, "messagesFromThreads", "(II)V"));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, kThreads, kCallsEach);
    info.env->DeleteLocalRef(info.classID);
    larktest::expectNoPendingException();
    // The Java side has finished, yet nothing may have been credited without a frame.
    EXPECT_EQ(data().getUserCoin(), 300);
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + kThreads * kCallsEach * kCoins);

    const auto texts = closeAllBoxes();
    ASSERT_EQ(texts.size(), 2u * kThreads * kCallsEach);
    // The first 320 texts are the coin boxes, as all payments were queued before the first
    // message. The rest come in no fixed order between the threads, hence a multiset; it also
    // keeps duplicates, so a message shown twice would be counted.
    std::multiset<std::string> crowd(texts.begin() + kThreads * kCallsEach, texts.end());
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kCallsEach; ++i) {
            EXPECT_EQ(crowd.count(std::to_string(t) + "-" + std::to_string(i)), 1u);
        }
    }
    // A second frame must find the queue empty; a task left in it would pay again here.
    runFrames(1);
    EXPECT_EQ(data().getUserCoin(), 300 + kThreads * kCallsEach * kCoins);
    EXPECT_FALSE(boxes().isShowing());
}

// A text as Java holds it, in UTF-16, and the UTF-8 the game must end up with.
struct TextCase {
    std::u16string java;
    std::string utf8;
};

// Java strings may hold what UTF-8 cannot express. A proper surrogate pair becomes one four-byte
// character: D83D DE00 is U+1F600, or F0 9F 98 80. A half on its own becomes U+FFFD, or EF BF BD,
// so two halves in the wrong order give two of them, and the letters around them survive.
TEST_F(HostBridgeTest, MessageBoxTextsCrossAsUtf16) {
    const TextCase cases[] = {
        {u"恭喜獲得945金幣", "恭喜獲得945金幣"},
        {u"ok \U0001F600!", "ok \xF0\x9F\x98\x80!"},    // outside the BMP
        {std::u16string(u"a\0b", 3), "a\uFFFDb"},       // a zero, shown as U+FFFD
        {u"x\xD83Dy", "x\xEF\xBF\xBDy"},                // lone high surrogate
        {u"\xDE00z", "\xEF\xBF\xBDz"},                  // lone low surrogate
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair in the wrong order
        {u"", ""},
    };
    for (const TextCase& c : cases) {
        larktest::hostMessageFromWorker(c.java, u"\U0001F4AC Title");
    }
    // One frame takes in all the messages; their boxes then come up one by one in the order sent,
    // so the second loop can walk the same cases.
    runFrames(1);
    for (const TextCase& c : cases) {
        ASSERT_TRUE(boxes().isShowing());
        EXPECT_EQ(boxes().current()->getMessage(), c.utf8);
        // The title is a pair as well, D83D DCAC in UTF-16, and must arrive whole with every text,
        // the empty one included.
        EXPECT_EQ(boxes().current()->getTitle(), "\xF0\x9F\x92\xAC Title");
        boxes().dismiss();
    }
}

TEST_F(HostBridgeTest, ScriptMessageKeepsEmojiOnTheWayThroughJava) {
    // The part before the bar is the text and the part after it the title. The emoji is the hard
    // part: JNI's modified UTF-8 writes it as two three-byte halves, unlike the four bytes of
    // standard UTF-8.
    const auto [text, title] = splitMessageArgument("Hi 😀|Ω");
    ASSERT_TRUE(hostDeliversMessage(text, title));
    runFrames(1);
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(), "Hi 😀");
    EXPECT_EQ(boxes().current()->getTitle(), "Ω");
}

// The desktop host answers the free-coins dialog as a real one would: the fan page and the
// share sheet are recorded and open nothing, a store page says it cannot open; the titles
// named with --installed are paid at the close.
TEST_F(HostBridgeTest, FreeCoinsSettleAgainstTheHostsInstalledTitles) {
    configure({"--installed", "Fennick,Corvane"});
    useAssetRoot(LARKSPAN_ASSET_DIR);
    const std::vector<std::string> methods = {"LikeOnFB", "ShareOnAndroid",
                                              "DownloadProjectDunmere", "IsDownloadProjectFennick",
                                              "IsDownloadProjectCorvane"};
    std::vector<int> before;  // the host counts every call of its run
    before.reserve(methods.size());
    for (const std::string& method : methods)
        before.push_back(hostCallCount(method));
    FreeCoinLayer* dialog = FreeCoinLayer::CreateLayer();
    ASSERT_NE(dialog, nullptr);
    // The dialog is put into no scene, so the test has to hold it itself through the frame below.
    dialog->retain();
    dialog->menuOnBtnLike(nullptr);
    dialog->menuOnBtnShare(nullptr);
    // Entry 0 leads to Dunmere's store page. Dunmere is not among the installed titles, so it
    // earns nothing at the close.
    dialog->menuOnBtnDownload(nullptr, 0);
    awaitHostWorkers();
    runFrames(1);
    // Only the store page answers at this point; the like and the share have brought no coins yet.
    EXPECT_EQ(closeAllBoxes(), std::vector<std::string>{larktest::kNoStorePages});
    dialog->menuOnBtnClose(nullptr);
    dialog->release();
    for (std::size_t i = 0; i < methods.size(); ++i)
        EXPECT_EQ(hostCallCount(methods[i]) - before[i], 1) << methods[i];
    // 150 for the like, 50 for the share and 150 for each of the two installed titles bring 300 to
    // 800.
    EXPECT_EQ(data().getUserCoin(), 300 + 150 + 50 + 2 * 150);
    EXPECT_EQ(
        closeAllBoxes(),
        (std::vector<std::string>{"粉絲團按讚, 恭喜獲得150金幣", "分享遊戲給朋友, 恭喜獲得50金幣",
                                  "下載Fennick, 恭喜獲得150金幣", "下載Corvane, 恭喜獲得150金幣"}));
}

}  // namespace
