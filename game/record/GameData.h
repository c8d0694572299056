#pragma once

/// The one player record: stored coins, progress and settings, plus values for this run.
/// Every read goes to the store; every setter writes and flushes before it returns.

#include <string>

class GameData {
  public:
    static GameData* getInstance();

    /// The stored balance, read as 0 to INT_MAX whatever the file holds.
    int getUserCoin() const;
    /// Adds `diff` coins, read and written in one transaction; the balance stays within 0 to
    /// INT_MAX.
    void setUserCoinDiff(int diff);
    /// Progress of a zone (1 to 3): the highest stage open to play, read as 1 to 501 (25
    /// pages of 20, plus one). Other zones: box, 0.
    int getUserStage(int zone) const;
    /// Raises a zone's progress by `diff` in one transaction, held to 1 to 501. Other zones:
    /// nothing.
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
