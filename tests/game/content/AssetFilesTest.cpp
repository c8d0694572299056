// Stage tables opened by asset name, as the game opens them.
#include "game/content/AssetFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "game/rules/HCSVFile.h"

namespace {

// Opens tables through HCSVFile with readAssetFile as its reader, so finding the file, splitting
// it into cells and logging a failure are tested together. The asset root and the event log are
// shared by the whole process, so SetUp() points the root at the fixtures and empties the log, and
// TearDown() puts the old root back for later tests.
class AssetTableTest : public testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = lark::FileUtils::getInstance().assetRoot();
        lark::FileUtils::getInstance().setAssetRoot(LARKSPAN_SOURCE_DIR
                                                    "/tests/game/content/fixtures");
        lark::EventLog::getInstance().clear();
    }
    void TearDown() override { lark::FileUtils::getInstance().setAssetRoot(savedRoot_); }
    static std::vector<std::vector<std::string>> readAll(const HCSVFile& table) {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < table.rowCount(); ++r) {
            rows.emplace_back();
            // Each row is read to its own length, so short rows stay short: the fixture gives rows
            // of 3, 3 and 2 cells.
            for (int c = 0; c < table.columnCount(r); ++c)
                rows.back().emplace_back(table.getData(r, c));
        }
        return rows;
    }

  private:
    std::string savedRoot_;
};

TEST_F(AssetTableTest, ReadsAnAssetThroughTheFileAccess) {
    HCSVFile table(",", readAssetFile);
    EXPECT_TRUE(table.openFile("crlf-bom.csv"));
    EXPECT_EQ(readAll(table), (std::vector<std::vector<std::string>>{
                                  {"1", "", ""}, {"100", "12_35", "0"}, {"a,b", "x"}}));
    EXPECT_TRUE(lark::EventLog::getInstance().eventsOfType("log").empty());
}

TEST_F(AssetTableTest, MissingFileLeavesTheTableEmptyAndLogsOnce) {
    HCSVFile table(",", readAssetFile);
    // A missing file still returns true, so callers must look at rowCount() to notice it.
    EXPECT_TRUE(table.openFile("no-such-file.csv"));
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_STREQ(table.getData(0, 0), "");
    EXPECT_EQ(lark::EventLog::getInstance().eventsOfType("log").size(), 1U);
    EXPECT_TRUE(table.openFile("../content/fixtures/crlf-bom.csv"));  // leaves the asset root
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(lark::EventLog::getInstance().eventsOfType("log").size(), 2U);
}

}  // namespace
