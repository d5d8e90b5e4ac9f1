/*
 * Chooses one of the LanguageEnum values from the system language and serves game-table texts with
 * line breaks restored. The constructor stores the choice in PlayerPrefs, replacing an earlier
 * run's value, and CurrentLanguage reads it back from there. The texts come from
 * GameLanguageLocalizationManager, which picks its column itself, so the value stored here does
 * not affect them.
 */
#include "game/i18n/Localization.h"

#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/i18n/detail/SystemLanguage.h"
#include "game/i18n/detail/TextTable.h"

const char* ToString(LanguageEnum language) {
    switch (language) {
        case LanguageEnum::ChineseSimplified: return "ChineseSimplified";
        case LanguageEnum::ChineseTraditional: return "ChineseTraditional";
        case LanguageEnum::English: return "English";
        case LanguageEnum::Portuguese: return "Portuguese";
    }
    return "English";
}

namespace {

LanguageEnum FromSystem(i18n::SystemLanguage system) {
    using S = i18n::SystemLanguage;
    switch (system) {
        case S::Chinese:
        case S::ChineseSimplified:
        // Traditional Chinese also maps to ChineseSimplified, so ChineseTraditional is never
        // chosen here.
        case S::ChineseTraditional: return LanguageEnum::ChineseSimplified;
        case S::Portuguese: return LanguageEnum::Portuguese;
        default: return LanguageEnum::English;
    }
}

std::string GameText(const std::string& key) {
    auto* table = GameLanguage::GameLanguageLocalizationManager::Instance();
    // Without a table instance the caller gets the same text as for an absent key.
    std::string text = table ? table->GetString(key) : i18n::kStringNotFound;
    return i18n::ReplaceAll(std::move(text), "\\n", "\n");
}

}  // namespace

Localization::Localization() : chosen_(FromSystem(i18n::CurrentSystemLanguage())) {
    engine::PlayerPrefs::SetInt(kPrefKey, static_cast<int>(chosen_));
}

Localization* Localization::IfBuilt() { return Built(); }

std::string Localization::GetFormat(const std::string& key, const std::string& context) {
    // Line breaks are restored before the context goes in, so a backslash and n inside the context
    // stay as they are.
    return engine::Format(GameText(key), context);
}

std::string Localization::GetLable(const std::string& key, int /*sheetIndex*/) { return GameText(key); }

LanguageEnum Localization::CurrentLanguage() const {
    int stored = engine::PlayerPrefs::GetInt(kPrefKey, static_cast<int>(chosen_));
    // Only 0 to 3 are valid enum values: a stored 2 gives English, while 4 or -1 falls back to
    // chosen_.
    return stored >= 0 && stored <= 3 ? static_cast<LanguageEnum>(stored) : chosen_;
}
