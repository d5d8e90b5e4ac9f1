// The game controller's counters and what it keeps in the preference store:
// the eleven PrefsType counters, read once at start and each written back
// under its own name as it changes; the three sound switches (stored
// inverted, 0 is on); and the run a level starts from and stores when it is
// won ("level", "score", "maxScore", "isFirstTime"). GameManager is one.
// What shows a counter (the coin display, the HUD's prop counts, the sound
// players) hears of each change through the two hooks.
#pragma once

#include <array>

#include "game/puzzle/PrefsType.h"

class GameCounters {
public:
    bool isFirstTime = false;  // no level was ever won on this device
    std::array<int, kPrefsTypeCount> ppsDic{};
    int maxScore = 0;
    bool bgMusic = false, shake = false, keypadTone = false;

    int coinCount() const { return ppsDic[int(PrefsType::coinCount)]; }
    int level() const { return ppsDic[int(PrefsType::level)]; }
    int score() const { return ppsDic[int(PrefsType::score)]; }
    int giftLevel() const { return ppsDic[int(PrefsType::giftLevel)]; }
    int randomCount() const { return ppsDic[int(PrefsType::randomCount)]; }
    int selectColorCount() const { return ppsDic[int(PrefsType::selectColorCount)]; }
    int popOneCount() const { return ppsDic[int(PrefsType::popOneCount)]; }
    int coinAddCount() const { return ppsDic[int(PrefsType::coinAddCount)]; }
    bool BgMusic() const { return bgMusic; }
    bool Shake() const { return shake; }
    bool KeypadTone() const { return keypadTone; }

    // A negative count is stored as 0.
    void SetCount(PrefsType type, int count);
    void AddOrSubCount(PrefsType type, int delta);
    int GetCount(PrefsType type) const { return ppsDic[int(type)]; }
    // One of the three switches; any other type is ignored.
    void setBool(PrefsType type, bool isOn);

protected:
    GameCounters() = default;
    ~GameCounters() = default;

    // Every counter from the store, then the switches applied to the
    // players and written back in their stored form.
    void LoadCounters();
    // The stored run, read within what a level can hold.
    static int StoredLevel();
    static int StoredScore();
    static void StoreRun(int level, int score);
    // The level being played is won: the best score, and the run goes on at
    // the next level with this score.
    void StoreVictory();
    void LoadMaxScore();

    virtual void OnCountChanged(PrefsType type, int count);
    virtual void OnSwitchChanged(PrefsType type, bool isOn);
};
