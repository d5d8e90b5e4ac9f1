// The eleven persisted game counters. The name of a value is its key in the
// preference store, so the names must not change.
#pragma once

enum class PrefsType : int {
    coinCount = 0,
    level = 1,
    score = 2,
    giftLevel = 3,
    randomCount = 4,
    selectColorCount = 5,
    popOneCount = 6,
    coinAddCount = 7,
    bgMusic = 8,
    shake = 9,
    keypadTone = 10,
};

inline constexpr int kPrefsTypeCount = 11;

// Store key of a counter ("coinCount", ...).
inline const char* PrefsTypeName(PrefsType type) {
    static const char* const names[kPrefsTypeCount] = {
        "coinCount",   "level",           "score",       "giftLevel", "randomCount", "selectColorCount",
        "popOneCount", "coinAddCount",    "bgMusic",     "shake",     "keypadTone"};
    int i = int(type);
    return i >= 0 && i < kPrefsTypeCount ? names[i] : "";
}

// Value of a counter when its key is absent from the store.
inline int PrefsTypeDefault(PrefsType type) {
    switch (type) {
        case PrefsType::giftLevel: return 1;
        case PrefsType::randomCount:
        case PrefsType::selectColorCount:
        case PrefsType::popOneCount:
        case PrefsType::coinAddCount: return 10;
        case PrefsType::shake: return 1;  // stored inverted: vibration off by default
        default: return 0;
    }
}
