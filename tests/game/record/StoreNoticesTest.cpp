// What the player is told about the store: where a damaged saved game went, and, once, that
// progress cannot be saved; in the stored language.

#include "game/record/StoreNotices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"

namespace {

namespace fs = std::filesystem;

class StoreNoticesTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::getInstance()->resetRunFields();
    }
    void TearDown() override {
        // The store is shared by the whole process, so a handler left on it could still be called
        // during a later test.
        store().setNoticeHandler(nullptr);
        EngineTest::TearDown();
    }
    static lark::KeyValueStore& store() { return lark::KeyValueStore::getInstance(); }
    static lark::MessageBoxQueue& boxes() { return lark::messageBoxes(); }
};

TEST_F(StoreNoticesTest, ADamagedSaveMovedAsideIsToldWithWhereItWent) {
    store().close();
    // The store is closed while its file is overwritten. 4096 random bytes are no database, yet
    // open still succeeds because the damaged file is moved aside.
    larktest::writeTextFile(dataDir() / "store.sqlite3", larktest::randomBytes(4096, 1));
    ASSERT_TRUE(store().open(dataDir().string()));
    tellThePlayerAboutTheStore();
    ASSERT_TRUE(boxes().isShowing());
    const std::string text = boxes().current()->getMessage();
    const std::string prefix = "存檔已損壞，已重新開始。舊存檔移至：";
    ASSERT_TRUE(text.starts_with(prefix)) << text;
    // What follows the prefix is the path itself, so cutting the prefix off gives a file that must
    // exist.
    EXPECT_TRUE(fs::exists(text.substr(prefix.size()))) << text;
    EXPECT_EQ(boxes().current()->getTitle(), "訊息");
    EXPECT_EQ(boxes().waitingCount(), 0u);  // the one box is the one showing
}

TEST_F(StoreNoticesTest, ProgressThatCannotBeSavedIsToldOnceInThePlayersLanguage) {
    store().setStringForKey("Language", "EN");
    // Saved while the disk still takes writes, since the notice goes by the stored language; the
    // record's own language field is not set here.
    ASSERT_TRUE(store().flush());
    tellThePlayerAboutTheStore();
    EXPECT_FALSE(boxes().isShowing());
    {
        larktest::DiskFull full;
        GameData::getInstance()->setUserCoinDiff(5);
        // A second failing write, which must not add a second box.
        GameData::getInstance()->setIsMusicOn(0);
    }
    ASSERT_TRUE(boxes().isShowing());
    EXPECT_EQ(boxes().current()->getMessage(),
              "Progress cannot be saved. What you do now may not be kept.");
    EXPECT_EQ(boxes().current()->getTitle(), "Message");
    EXPECT_EQ(boxes().waitingCount(), 0u);  // the one box is the one showing
}

}  // namespace
