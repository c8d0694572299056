/*
 * Exercises callHost and its shorthands callHostInt and callHostVoid, first with no caller
 * installed and then with a fake host. A call passes through the installed HostCaller, which
 * answers with a found flag and a value, and each call leaves one "host_call" entry in the
 * EventLog. The log and the installed caller outlive a single test, so the fixture clears the one
 * before each test and removes the other after it.
 */
#include "engine/services/HostCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/EventLog.h"

namespace {

using namespace lark;

/// A host that knows some methods and records every lookup.
class FakeHost : public HostCaller {
  public:
    struct Call {
        std::string method;
        HostSignature signature;
    };
    // The fake is handed over to installHostCaller as a unique_ptr, so it records into a vector
    // the test keeps and can still read.
    explicit FakeHost(std::vector<Call>& calls) : calls_(calls) {}
    HostCallResult call(const std::string& method, HostSignature signature) override {
        calls_.push_back({method, signature});
        if (method == "getCoins")
            return {true, 945};
        if (method == "openShop")
            return {true, 7};  // a "()V" method's result is never passed on
        return {false, 13};    // a missing method's stray value is never passed on either
    }

  private:
    std::vector<Call>& calls_;
};

class HostCallsTest : public testing::Test {
  protected:
    void SetUp() override {
        EventLog::getInstance().clear();
        bindHostCallsToThisThread();
    }
    // The next test must start with no caller; the one about missing methods depends on it.
    void TearDown() override { installHostCaller(nullptr); }
};

TEST_F(HostCallsTest, WithoutAnInstalledCallerEveryMethodIsMissing) {
    const HostCallResult result = callHost("getCoins", HostSignature::VoidInt);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(callHostInt("getCoins"), 0);
    callHostVoid("openShop");
    // One entry each for callHost, callHostInt and callHostVoid: a call is logged even when nobody
    // can answer it.
    EXPECT_EQ(EventLog::getInstance().eventsOfType("host_call").size(), 3u);
}

TEST_F(HostCallsTest, TheInstalledCallerGetsNameAndSignatureAndEveryCallIsLogged) {
    std::vector<FakeHost::Call> calls;
    installHostCaller(std::make_unique<FakeHost>(calls));
    const struct {
        const char* method;
        HostSignature signature;
        bool found;
        int value;
        const char* signatureText;
    } cases[] = {
        {"getCoins", HostSignature::VoidInt, true, 945, "()I"},
        {"openShop", HostSignature::VoidVoid, true, 0, "()V"},
        {"noSuchMethod", HostSignature::VoidInt, false, 0, "()I"},
    };
    // The fake's stray values must be dropped: openShop answers 7 but is called as VoidVoid, so 0
    // is expected, and noSuchMethod answers 13 with found false, which gives 0 too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Both records are emptied for each case, so the sizes of 1 below count this call alone.
        EventLog::getInstance().clear();
        calls.clear();
        const HostCallResult result = callHost(c.method, c.signature);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.value, c.value);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        const auto logged = EventLog::getInstance().eventsOfType("host_call");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].text("method"), c.method);
        EXPECT_EQ(logged[0].text("signature"), c.signatureText);
        EXPECT_EQ(logged[0].text("found"), c.found ? "true" : "false");
    }
    EXPECT_EQ(callHostInt("getCoins"), 945);
    EXPECT_EQ(callHostInt("noSuchMethod"), 0);
}

}  // namespace
