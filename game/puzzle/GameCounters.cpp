/*
 * Keeps the counters in ppsDic and the preference store in step. A change goes through SetCount,
 * which updates memory, then the store, then calls OnCountChanged; a switch goes through setBool,
 * which ends in SetCount as well. LoadCounters has to run first to fill ppsDic, while the run
 * functions read and write fixed keys of the store directly.
 */
#include "game/puzzle/GameCounters.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/puzzle/GameData.h"

using engine::PlayerPrefs;

namespace {

// A stored counter outside what a level can hold (a damaged or edited
// store) would overflow the level's numbers: it is read clamped, and said so.
int ReadClamped(const char* key, int fallback, int lo, int hi) {
    const int stored = PlayerPrefs::GetInt(key, fallback);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored)
        engine::Log::Warning(engine::Concat("preferences \"", key, "\": ", stored, " is out of range, read as ", value));
    return value;
}

// Types other than level and score pass through as stored, negatives included. A stored level of
// -3 becomes 0.
int ClampedCounter(PrefsType type, int stored) {
    if (type != PrefsType::level && type != PrefsType::score) return stored;
    const int hi = type == PrefsType::level ? GameData::kMaxLevel : std::numeric_limits<int>::max();
    const int value = std::clamp(stored, 0, hi);
    if (value != stored)
        engine::Log::Warning(engine::Concat("preferences \"", PrefsTypeName(type), "\": ", stored,
                                            " is out of range, read as ", value));
    return value;
}

}  // namespace

void GameCounters::LoadCounters() {
    // Inverted in the store: an absent entry reads as 0 and gives true, until StoreVictory writes
    // 1.
    isFirstTime = PlayerPrefs::GetInt("isFirstTime", 0) == 0;
    for (int i = 0; i < kPrefsTypeCount; ++i) {
        const auto type = PrefsType(i);
        ppsDic[i] = ClampedCounter(type, PlayerPrefs::GetInt(PrefsTypeName(type), PrefsTypeDefault(type)));
    }
    // Relies on the loop above having filled ppsDic. Anything but 0 is off, so a stored 5 is
    // written back as 1.
    setBool(PrefsType::bgMusic, ppsDic[int(PrefsType::bgMusic)] == 0);
    setBool(PrefsType::shake, ppsDic[int(PrefsType::shake)] == 0);
    setBool(PrefsType::keypadTone, ppsDic[int(PrefsType::keypadTone)] == 0);
}

void GameCounters::SetCount(PrefsType type, int count) {
    count = std::max(count, 0);
    ppsDic[int(type)] = count;
    PlayerPrefs::SetInt(PrefsTypeName(type), count);
    // Called last, so an override that reads GetCount already sees the new value.
    OnCountChanged(type, count);
}

// Taking away more than is there ends at 0: 3 with a delta of -5 gives -2, which SetCount raises
// to 0.
void GameCounters::AddOrSubCount(PrefsType type, int delta) { SetCount(type, ppsDic[int(type)] + delta); }

void GameCounters::setBool(PrefsType type, bool isOn) {
    switch (type) {
        case PrefsType::bgMusic: bgMusic = isOn; break;
        case PrefsType::shake: shake = isOn; break;
        case PrefsType::keypadTone: keypadTone = isOn; break;
        default: return;
    }
    OnSwitchChanged(type, isOn);
    PlayerPrefs::SetInt(PrefsTypeName(type), isOn ? 0 : 1);
    SetCount(type, isOn ? 0 : 1);
}

// The floor is 1 here, while LoadCounters accepts 0.
int GameCounters::StoredLevel() { return ReadClamped("level", 1, 1, GameData::kMaxLevel); }

int GameCounters::StoredScore() { return ReadClamped("score", 0, 0, std::numeric_limits<int>::max()); }

void GameCounters::StoreRun(int level, int score) {
    PlayerPrefs::SetInt("level", level);
    PlayerPrefs::SetInt("score", score);
}

void GameCounters::StoreVictory() {
    if (maxScore < score()) PlayerPrefs::SetInt("maxScore", score());
    maxScore = score();
    PlayerPrefs::SetInt("score", score());
    // Only the store moves on: after winning level 7 it holds 8, while level() still returns 7.
    PlayerPrefs::SetInt("level", level() + 1);
    PlayerPrefs::SetInt("isFirstTime", 1);
}

void GameCounters::LoadMaxScore() { maxScore = PlayerPrefs::GetInt("maxScore", 0); }

void GameCounters::OnCountChanged(PrefsType, int) {}

void GameCounters::OnSwitchChanged(PrefsType, bool) {}
