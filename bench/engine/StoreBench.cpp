// What a write costs the frame that makes it while another connection holds the store's
// write lock, against the same write with no one in the way (BM_CoinChangeWithFlush).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"

namespace {

using namespace lark;

/// A fresh store, and a second connection to its file inside BEGIN IMMEDIATE.
class BlockedStore {
  public:
    BlockedStore() {
        EventLog::getInstance().setKeepInMemory(false);
        std::filesystem::remove_all(dir_);
        KeyValueStore::getInstance().open(dir_.string());
        sqlite3_open((dir_ / "store.sqlite3").c_str(), &other_);
        sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~BlockedStore() {
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        KeyValueStore::getInstance().close();
        std::filesystem::remove_all(dir_);
    }
    BlockedStore(const BlockedStore&) = delete;
    BlockedStore& operator=(const BlockedStore&) = delete;

  private:
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "larkspan-bench-blocked";
    sqlite3* other_ = nullptr;
};

/// A coin change as the game makes one, on the store's own steady clock: most find the lock
/// tried a moment ago and wait for the next try, one in a quarter second tries.
void BM_CoinChangeBlockedByAnotherConnection(benchmark::State& state) {
    const BlockedStore blocked;
    int sign = 1;
    for (auto _ : state) {
        GameData::getInstance()->setUserCoinDiff(sign);
        sign = -sign;
    }
}
BENCHMARK(BM_CoinChangeBlockedByAnotherConnection)->Unit(benchmark::kMicrosecond);

/// One frame of a game that changes its coins every frame while the lock lasts: the change
/// and the store's tries of the frame, on a frame clock of 60 a second.
void BM_FrameWithABlockedCoinChange(benchmark::State& state) {
    VirtualClock clock;
    KeyValueStore::getInstance().setClock(&clock);
    {
        const BlockedStore blocked;
        int sign = 1;
        for (auto _ : state) {
            clock.advance(1.0 / 60);
            GameData::getInstance()->setUserCoinDiff(sign);
            KeyValueStore::getInstance().retryWhenDue();
            sign = -sign;
        }
    }
    KeyValueStore::getInstance().setClock(nullptr);
}
BENCHMARK(BM_FrameWithABlockedCoinChange)->Unit(benchmark::kMicrosecond);

/// One try the lock refuses: the longest any frame waits on the store.
void BM_RefusedTryOfABlockedWrite(benchmark::State& state) {
    VirtualClock clock;
    KeyValueStore::getInstance().setClock(&clock);
    {
        const BlockedStore blocked;
        GameData::getInstance()->setUserCoinDiff(1);
        for (auto _ : state) {
            clock.advance(0.25);
            KeyValueStore::getInstance().retryWhenDue();
        }
    }
    KeyValueStore::getInstance().setClock(nullptr);
}
BENCHMARK(BM_RefusedTryOfABlockedWrite)->Unit(benchmark::kMillisecond);

}  // namespace
