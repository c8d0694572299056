#pragma once

/// What hears of every change of the player's coin balance: a screen's coin label.
class CoinObserver {
  public:
    virtual ~CoinObserver() = default;
    /// The balance has just changed; `balance` is what it is now.
    virtual void onCoinsChanged(int balance) = 0;
};
