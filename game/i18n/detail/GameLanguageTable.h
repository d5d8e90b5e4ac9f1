// The game table "MorvelithLanguage" as the puzzle screens read it: the
// state and operations of GameLanguage::GameLanguageLocalizationManager,
// which takes them over by deriving from this class next to its singleton
// base. The table loads on the first look-up.
#pragma once
#include <optional>
#include <string>

#include "game/i18n/NativeSystemLanguage.h"
#include "game/i18n/detail/TextTable.h"

namespace GameLanguage::detail {

class GameLanguageTable {
public:
    static constexpr const char* kResource = "MorvelithLanguage";

    virtual ~GameLanguageTable() = default;

    // Absent key: "String not found!". The one-argument form turns "\n"
    // (backslash, n) into line breaks (kept in the table) and every "*"
    // into "email"; the placeholder forms replace "XXX", then "YYY", in the
    // stored text only.
    std::string GetString(const std::string& key);
    std::string GetString(const std::string& key, const std::string& xxx);
    std::string GetString(const std::string& key, const std::string& xxx, const std::string& yyy);

    int GetCurrentLanguage();
    // From the host's language tag and the header line in `langs`.
    static NativeSystemLanguage GetNativeSystem();

    void LoadLocalization();

    std::optional<i18n::TextMap> localization;  // key -> text; empty until loaded
    int currentLanguage = static_cast<int>(NativeSystemLanguage::EN);
    static inline std::string langs;  // the table's header line

private:
    i18n::TextMap& Loaded();
};

}  // namespace GameLanguage::detail
