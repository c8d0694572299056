// The store beside other connections to its file: copies of the game started together on an
// empty folder, files another program holds locked, writes another copy blocks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
namespace fs = std::filesystem;

KeyValueStore& store() {
    return KeyValueStore::getInstance();
}

/// Runs `copy(i)` in `count` child processes that all start at one moment; returns their exit
/// statuses (-1 for one that did not exit).
template <typename Copy>
std::vector<int> runTogether(int count, const Copy& copy) {
    int start[2];
    if (pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char byte = 0;
            // Every child wakes when the parent closes its end.
            [[maybe_unused]] auto got = read(start[0], &byte, 1);
            lark::EventLog::getInstance().setKeepInMemory(false);
            _exit(copy(i));
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

class StoreContentionTest : public ::testing::Test {
  protected:
    void TearDown() override { store().close(); }
};

TEST_F(StoreContentionTest, TwoCopiesStartedTogetherOnAnEmptyFolderBothKeepTheirWrites) {
    constexpr int kRounds = 40;
    int failedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        larktest::TempDir empty;
        const std::string dir = (empty.path() / "data").string();
        const std::vector<int> statuses = runTogether(2, [&dir](int copy) {
            bool ok = store().open(dir);
            store().setIntegerForKey("copy" + std::to_string(copy), 1);
            ok = store().flush() && ok;
            store().close();
            return ok ? 0 : 1;
        });
        const bool landed = larktest::storedInteger(dir, "copy0", 0) == 1 &&
                            larktest::storedInteger(dir, "copy1", 0) == 1;
        const bool fine = statuses == std::vector<int>{0, 0} && landed;
        failedRounds += fine ? 0 : 1;
        EXPECT_TRUE(fine) << "round " << round << ": statuses " << statuses[0] << ", "
                          << statuses[1] << (landed ? "" : ", a write lost");
    }
    EXPECT_EQ(failedRounds, 0);
}

}  // namespace
