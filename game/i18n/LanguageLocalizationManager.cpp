/*
 * Serves look-ups from two maps that one pass over the reward table fills. Instance look-ups go
 * through Loaded(), which calls LoadLocalization only while `localization` is unset. Calling
 * LoadLocalization directly rebuilds both maps and chooses the language again.
 */
#include "game/i18n/LanguageLocalizationManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/i18n/detail/LanguageChoice.h"
#include "game/i18n/detail/TableParser.h"
#include "game/platform/GamePlugin.h"

ENGINE_REGISTER_COMPONENT_AS("vesk.LanguageLocalizationManager", vesk::LanguageLocalizationManager);

namespace vesk {

NativeSystemLanguage LanguageLocalizationManager::GetNativeSystem() {
    // Static, so the choice is logged once per run even when this is called repeatedly.
    static bool logged = false;
    std::string tag = VeskGames::Utils::GamePlugin::GetLanguage();
    i18n::SystemLanguage system = i18n::CurrentSystemLanguage();
    NativeSystemLanguage choice = i18n::ChooseRewardLanguage(tag, system);
    if (!logged) {
        logged = true;
        engine::Log::Info(i18n::NativeLanguageLogLine(tag, ToString(choice), system));
    }
    return choice;
}

void LanguageLocalizationManager::LoadLocalization() {
    std::optional<std::string> text = i18n::ReadTable(kResource);
    // Both maps are set before any row is read. If the table is missing they stay empty but count
    // as loaded, so it is not read again and keys are reported as not found.
    localization.emplace();
    secondLocalization.emplace();
    currentLanguage = static_cast<int>(GetNativeSystem());
    engine::PlayerPrefs::SetInt("currentLanguage", currentLanguage);
    // Column 0 holds the keys, so language n reads column n + 1. US is 0 and reads column 1, the
    // same one as the fallback.
    i18n::LoadRows(i18n::SplitLines(text ? std::string_view(*text) : std::string_view()), kResource,
                   {{static_cast<size_t>(currentLanguage) + 1, &*localization}, {1, &*secondLocalization}});
}

i18n::TextMap& LanguageLocalizationManager::Loaded() {
    if (!localization) LoadLocalization();
    return *localization;
}

std::string LanguageLocalizationManager::GetString(const std::string& key) { return i18n::LookUp(Loaded(), key); }

std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& xxx) {
    return i18n::LookUp(Loaded(), key, xxx);
}

std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& xxx,
                                                   const std::string& yyy) {
    return i18n::LookUp(Loaded(), key, xxx, yyy);
}

std::string LanguageLocalizationManager::GetSecondString(const std::string& key) {
    // This call must come first: it loads the tables, and only then may secondLocalization be
    // dereferenced. An absent key gives the non-empty not-found text, which is returned without
    // trying the fallback.
    std::string text = GetString(key);
    if (!text.empty() || !secondLocalization->count(key)) return text;
    return i18n::LookUp(*secondLocalization, key);
}

int LanguageLocalizationManager::GetCurrentLanguage() {
    // Without loading first, the member would still hold its initial US.
    Loaded();
    return currentLanguage;
}

}  // namespace vesk
