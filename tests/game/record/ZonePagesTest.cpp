// The page counts the screens share, as every reader of them sees them.
#include "game/record/ZonePages.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"

namespace {

class ZonePagesTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::getInstance()->resetRunFields();
    }
};

// The record's fields are public, so whatever a caller left there, the stage completion and
// the stage selection never count past the 25 pages the selection holds.
TEST_F(ZonePagesTest, RecordedCountsReadHeldToTheTwentyFivePages) {
    const struct {
        int recorded, pages, lastStage;
    } cases[] = {{0, 0, 0},     {5, 5, 100},        {25, 25, 500},
                 {26, 25, 500}, {INT_MAX, 25, 500}, {-3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        GameData::getInstance()->pageCountZone3 = c.recorded;
        EXPECT_EQ(recordedPageCount(3), c.pages);
        EXPECT_EQ(lastStageOf(3), c.lastStage);
    }
    EXPECT_EQ(recordedPageCount(4), 0);
    EXPECT_EQ(lastStageOf(0), 0);
}

}  // namespace
