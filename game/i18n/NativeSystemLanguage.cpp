/*
 * Maps each table's language numbers to the column names in its header. The arrays must stay in
 * enum order; a number out of range gives "EN" for the game table and "US" for the reward table.
 */
#include "game/i18n/NativeSystemLanguage.h"

namespace GameLanguage {

const char* ToString(NativeSystemLanguage language) {
    static constexpr const char* kNames[] = {"CN", "EN", "PT", "ES", "ID", "TH", "PH", "MY", "VN"};
    int i = static_cast<int>(language);
    return i >= 0 && i < 9 ? kNames[i] : "EN";
}

}  // namespace GameLanguage

namespace vesk {

const char* ToString(NativeSystemLanguage language) {
    static constexpr const char* kNames[] = {"US", "CN", "JP", "BR", "KR", "ID", "TH", "PH", "VN", "MY", "MX"};
    int i = static_cast<int>(language);
    return i >= 0 && i < 11 ? kNames[i] : "US";
}

}  // namespace vesk
