// The JNI side of the platform with no JVM: the script's host commands and the JNI host
// caller fail quietly, and the script's arguments become what the host would send.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/jni/JniHelper.h"
#include "platform/jni/HostScript.h"
#include "platform/jni/JniHostCaller.h"

namespace {

// Only the last bar separates, so a text may hold bars but a title can't. With no bar the whole
// argument is the text and the title is empty.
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

// The limits matter because converting an out-of-range double to int is undefined in C++. NaN
// needs a case of its own, as it compares false with both limits; it must give 0.
TEST(CoinsFromScriptTest, RoundsAndHoldsToTheHostsIntRange) {
    const std::pair<double, int> cases[] = {
        {945, 945},        {2.5, 3},         {-2.4, -2},
        {1e12, INT_MAX},   {-1e12, INT_MIN}, {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 0},
    };
    for (const auto& [value, coins] : cases)
        EXPECT_EQ(coinsFromScript(value), coins) << value;
}

TEST(NoJavaVmTest, HostCommandsAndCallsFailQuietly) {
    // The checks below mean something only while no JVM is registered, so this one stops the test
    // instead of letting it go on.
    ASSERT_EQ(lark::JniHelper::getJavaVM(), nullptr);
    EXPECT_FALSE(hostDeliversPurchase(945));
    EXPECT_FALSE(hostDeliversMessage("text", "title"));
    JniHostCaller caller("org/larkspan/cube/AppActivity");
    EXPECT_FALSE(caller.call("buy945Coins", lark::HostSignature::VoidVoid).found);
    const auto answer = caller.call("IsDownloadProjectAmberly", lark::HostSignature::VoidInt);
    // A host method may itself return 0, so `found` is what tells a failed call from a real
    // answer.
    EXPECT_FALSE(answer.found);
    EXPECT_EQ(answer.value, 0);
}

}  // namespace
