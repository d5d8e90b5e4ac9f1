// Language numbers of the two text tables. A table's column for language n
// is field n + 1 of each row (field 0 is the key).
#pragma once

namespace GameLanguage {

// Columns of the game table "MorvelithLanguage".
enum class NativeSystemLanguage { CN = 0, EN = 1, PT = 2, ES = 3, ID = 4, TH = 5, PH = 6, MY = 7, VN = 8 };

// "CN", "EN", ...
const char* ToString(NativeSystemLanguage language);

}  // namespace GameLanguage

namespace vesk {

// Columns of the reward table "Localization"; US (column 1) is also the
// fallback column.
enum class NativeSystemLanguage { US = 0, CN = 1, JP = 2, BR = 3, KR = 4, ID = 5, TH = 6, PH = 7, VN = 8, MY = 9, MX = 10 };

const char* ToString(NativeSystemLanguage language);

}  // namespace vesk
