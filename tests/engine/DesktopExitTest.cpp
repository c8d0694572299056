// What the desktop glue does as a run ends: the host's last deliveries run, and writes an
// earlier flush could not save get one more try, before the store closes.

#include <gtest/gtest.h>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Director.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/TaskQueue.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using namespace lark;

class DesktopExitTest : public testing::Test {
  protected:
    std::unique_ptr<DesktopRunner> preparedRunner() {
        DesktopOptions options;
        std::string error;
        EXPECT_TRUE(parseDesktopOptions({"--headless", "--data-dir", dir_.path().string()}, options,
                                        error));
        auto runner = std::make_unique<DesktopRunner>(options, makeNullBackend());
        EXPECT_EQ(runner->prepare(), 0);
        return runner;
    }
    // A prepared runner streams the event log; the other tests read it from memory.
    void TearDown() override { EventLog::getInstance().setKeepInMemory(true); }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }

    larktest::TempDir dir_;
};

TEST_F(DesktopExitTest, WritesAFailedFlushKeptAreSavedAtTheEnd) {
    auto runner = preparedRunner();
    {
        larktest::DiskFull full;
        store().setIntegerForKey("iUserCoin", 945);
        EXPECT_FALSE(store().flush());
    }
    int saved = 0;
    store().whenSaved([&] { ++saved; });
    EXPECT_EQ(saved, 0);
    runner.reset();
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 945);
    EXPECT_EQ(saved, 1);  // what waited for the save (a purchase's acknowledgement) runs too
}

TEST_F(DesktopExitTest, ADeliveryAfterTheLastFrameIsSavedBeforeTheStoreCloses) {
    auto runner = preparedRunner();
    Director::getInstance()->end();
    int runs = 0;
    mainThreadTasks().post([&] {
        ++runs;
        store().addToIntegerForKey("iUserCoin", 945, 300, 0, INT_MAX);
    });
    runner.reset();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(larktest::storedInteger(dir_.path(), "iUserCoin", -1), 1245);
}

}  // namespace
