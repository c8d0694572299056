#pragma once

/// The one player record: stored coins, progress and settings, plus values for this run.
/// Every read goes to the store; every setter writes and flushes before it returns.

#include <string>

class GameData {
  public:
    static GameData* getInstance();

    int getUserCoin() const;
    /// Adds `diff` coins; the balance never drops below 0 nor wraps past the int range.
    void setUserCoinDiff(int diff);
    /// Progress of a zone (1 to 3): the highest stage open to play, never below 1. Other
    /// zones: box, 0.
    int getUserStage(int zone) const;
    /// Raises a zone's progress (as read) by `diff`, saturating instead of wrapping. Other
    /// zones: nothing.
    void setUserStageDiff(int zone, int diff);
    int getUserChar() const;
    void setUserChar(int value);
    int getIsMusicOn() const;
    void setIsMusicOn(int value);
    int getIsSoundOn() const;
    void setIsSoundOn(int value);

    /// Values of this run only, read and written by the screens.
    int logoShown = 0;
    int currentZone = 0;
    int currentStage = 0;
    bool coinsChanged = false;
    std::string language = "NONE";
    int pageCountZone1 = 0;
    int pageCountZone2 = 0;
    int pageCountZone3 = 0;
    int noticeShown = 0;

    /// Puts the run fields back to their start values (a new run; tests).
    void resetRunFields();

  private:
    GameData() = default;
};
