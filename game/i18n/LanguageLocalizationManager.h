// Texts of the reward and cash-out screens from the reward table
// "Localization": one column for the device's language, chosen once at the
// first look-up, and column 1 (US) as the fallback for empty cells
// (GetSecondString). Built from its template "LanguageLocalizationManager".
#pragma once
#include <optional>
#include <string>

#include "game/frame/KivoGlobalObject.h"
#include "game/i18n/NativeSystemLanguage.h"
#include "game/i18n/detail/TextTable.h"

namespace vesk {

class LanguageLocalizationManager : public KivoGlobalObject<LanguageLocalizationManager> {
public:
    static constexpr const char* kResource = "Localization";

    // Absent key: "String not found!". The one-argument form turns "\n"
    // (backslash, n) into line breaks (kept in the table) and every "*"
    // into "email"; the placeholder forms replace "XXX", then "YYY", in the
    // stored text only.
    std::string GetString(const std::string& key);
    std::string GetString(const std::string& key, const std::string& xxx);
    std::string GetString(const std::string& key, const std::string& xxx, const std::string& yyy);
    // GetString, or the fallback column's text when the chosen cell is empty.
    std::string GetSecondString(const std::string& key);

    int GetCurrentLanguage();
    static NativeSystemLanguage GetNativeSystem();

    void LoadLocalization();

    std::optional<i18n::TextMap> localization;        // key -> text of the chosen column
    std::optional<i18n::TextMap> secondLocalization;  // key -> text of column 1
    int currentLanguage = static_cast<int>(NativeSystemLanguage::US);

private:
    i18n::TextMap& Loaded();
};

}  // namespace vesk
