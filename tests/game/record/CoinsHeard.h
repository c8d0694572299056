#pragma once

// A coin observer for tests: every balance the record tells while it lives, in order.

#include <vector>

#include "game/record/CoinObserver.h"
#include "game/record/GameData.h"

namespace larktest {

class CoinsHeard : public CoinObserver {
  public:
    CoinsHeard() { GameData::getInstance()->addCoinObserver(this); }
    ~CoinsHeard() override { GameData::getInstance()->removeCoinObserver(this); }
    CoinsHeard(const CoinsHeard&) = delete;
    CoinsHeard& operator=(const CoinsHeard&) = delete;

    void onCoinsChanged(int balance) override { balances.push_back(balance); }

    std::vector<int> balances;
};

}  // namespace larktest
