#pragma once

/// The one player record: stored coins, progress and settings, plus values for this run.
/// Every read goes to the store; every setter writes and flushes before it returns.

#include <functional>
#include <string>
#include <vector>

class CoinObserver;

class GameData {
  public:
    static GameData* getInstance();

    /// False while another program holds the record locked: nothing of it can be read, so
    /// nothing that needs it may be shown or played.
    bool isRecordRead() const;
    /// Runs `task` once the record is read: at once, or when the other program lets it go.
    void whenRecordRead(std::function<void()> task);

    /// The stored balance, read as 0 to INT_MAX whatever the file holds.
    int getUserCoin() const;
    /// Adds `diff` coins, read and written in one transaction; the balance stays within 0 to
    /// INT_MAX. Then tells every coin observer the balance.
    void setUserCoinDiff(int diff);
    /// Tells `observer` of every later change of the balance until it is removed. Adding it
    /// twice tells it once; added while observers are being told, it hears the next change.
    void addCoinObserver(CoinObserver* observer);
    /// Stops telling `observer`; one removed while observers are being told hears no more.
    void removeCoinObserver(CoinObserver* observer);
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
    std::string language = "NONE";
    int pageCountZone1 = 0;
    int pageCountZone2 = 0;
    int pageCountZone3 = 0;
    int noticeShown = 0;

    /// Puts the run fields back to their start values (a new run; tests). The coin observers
    /// stay: they are the screens alive now.
    void resetRunFields();

  private:
    GameData() = default;
    void tellCoinObservers();

    std::vector<CoinObserver*> coinObservers_;
    /// Rounds of telling under way (an observer may change the balance again); while there
    /// are some, a removed observer leaves a null in its place.
    int telling_ = 0;
};
