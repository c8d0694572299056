#include "game/record/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/record/CoinObserver.h"
#include "game/rules/StageReader.h"

namespace {

const char* stageKey(int zone) {
    switch (zone) {
        case 1:
            return "iUserStageZone1";
        case 2:
            return "iUserStageZone2";
        case 3:
            return "iUserStageZone3";
        default:
            return nullptr;
    }
}

// Whatever the file holds, the game sees numbers it can show and play with.
constexpr std::int64_t kMostCoins = INT_MAX;
// Stage 1 is always open: a store holding less reads as 1, so no screen shows stage 0 and
// clearing stage 1 still opens stage 2.
constexpr std::int64_t kLeastProgress = 1;
/// One past the last stage of the longest zone: every stage cleared.
constexpr std::int64_t kMostProgress = board::kMaxPages * board::kStagesPerPage + 1;

lark::KeyValueStore& store() {
    return lark::KeyValueStore::getInstance();
}

void storeInteger(const char* key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

}  // namespace

GameData* GameData::getInstance() {
    static GameData* instance = new GameData();
    return instance;
}

bool GameData::isRecordRead() const {
    return !store().isInUse();
}

void GameData::whenRecordRead(std::function<void()> task) {
    store().whenReadable(std::move(task));
}

void GameData::resetRunFields() {
    std::vector<CoinObserver*> observers = std::move(coinObservers_);
    const int telling = telling_;
    *this = GameData();
    coinObservers_ = std::move(observers);
    telling_ = telling;
}

int GameData::getUserCoin() const {
    return static_cast<int>(
        std::clamp<std::int64_t>(store().getInteger64ForKey("iUserCoin", 300), 0, kMostCoins));
}

void GameData::setUserCoinDiff(int diff) {
    // Read and written in one go, so another copy of the game on this folder loses nothing.
    store().addToIntegerForKey("iUserCoin", diff, 300, 0, kMostCoins);
    tellCoinObservers();
}

void GameData::addCoinObserver(CoinObserver* observer) {
    if (observer != nullptr &&
        std::find(coinObservers_.begin(), coinObservers_.end(), observer) == coinObservers_.end())
        coinObservers_.push_back(observer);
}

void GameData::removeCoinObserver(CoinObserver* observer) {
    const auto found = std::find(coinObservers_.begin(), coinObservers_.end(), observer);
    if (found == coinObservers_.end())
        return;
    if (telling_ > 0) {
        *found = nullptr;  // the round under way walks on past it
    } else {
        coinObservers_.erase(found);
    }
}

void GameData::tellCoinObservers() {
    ++telling_;
    // By index, as the list may grow meanwhile; each hears the balance as it is when told,
    // so one that spends coins in turn leaves no later observer with an older balance.
    const std::size_t count = coinObservers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (CoinObserver* observer = coinObservers_[i])
            observer->onCoinsChanged(getUserCoin());
    }
    if (--telling_ == 0)
        std::erase(coinObservers_, nullptr);
}

int GameData::getUserStage(int zone) const {
    const char* key = stageKey(zone);
    if (key == nullptr) {
        lark::showMessageBox("取得玩家關卡錯誤", "錯誤");
        return 0;
    }
    return static_cast<int>(
        std::clamp(store().getInteger64ForKey(key, 1), kLeastProgress, kMostProgress));
}

void GameData::setUserStageDiff(int zone, int diff) {
    const char* key = stageKey(zone);
    if (key == nullptr)
        return;
    store().addToIntegerForKey(key, diff, 1, kLeastProgress, kMostProgress);
}

int GameData::getUserChar() const {
    return store().getIntegerForKey("iUserChar", 1);
}

void GameData::setUserChar(int value) {
    storeInteger("iUserChar", value);
}

int GameData::getIsMusicOn() const {
    return store().getIntegerForKey("isMusicOn", 1);
}

void GameData::setIsMusicOn(int value) {
    storeInteger("isMusicOn", value);
}

int GameData::getIsSoundOn() const {
    return store().getIntegerForKey("isSoundOn", 1);
}

void GameData::setIsSoundOn(int value) {
    storeInteger("isSoundOn", value);
}
