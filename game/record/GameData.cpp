#include "game/record/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"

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

int saturatedSum(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

lark::KeyValueStore& store() {
    return lark::KeyValueStore::getInstance();
}

void storeInteger(const char* key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

/// Stage 1 is always open: a damaged or edited store holding less reads as 1, so no screen
/// shows stage 0 and clearing stage 1 still opens stage 2.
int storedProgress(const char* key) {
    return std::max(1, store().getIntegerForKey(key, 1));
}

}  // namespace

GameData* GameData::getInstance() {
    static GameData* instance = new GameData();
    return instance;
}

void GameData::resetRunFields() {
    *this = GameData();
}

int GameData::getUserCoin() const {
    return store().getIntegerForKey("iUserCoin", 300);
}

void GameData::setUserCoinDiff(int diff) {
    int balance = saturatedSum(getUserCoin(), diff);
    if (balance <= 0)
        balance = 0;
    storeInteger("iUserCoin", balance);
    coinsChanged = true;
}

int GameData::getUserStage(int zone) const {
    const char* key = stageKey(zone);
    if (key == nullptr) {
        lark::showMessageBox("取得玩家關卡錯誤", "錯誤");
        return 0;
    }
    return storedProgress(key);
}

void GameData::setUserStageDiff(int zone, int diff) {
    const char* key = stageKey(zone);
    if (key == nullptr)
        return;
    storeInteger(key, saturatedSum(storedProgress(key), diff));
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
