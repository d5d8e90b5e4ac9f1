/*
 * Serves texts from one column of the game table. Every look-up goes through Loaded, which on
 * first use reads the table, picks the language from the host's tag and the header, and keeps that
 * column as a map. The map then stays, so a later change of the device language has no effect on
 * this object unless LoadLocalization is called again.
 */
#include "game/i18n/detail/GameLanguageTable.h"

#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/i18n/detail/LanguageChoice.h"
#include "game/i18n/detail/TableParser.h"
#include "game/platform/GamePlugin.h"

namespace GameLanguage::detail {

NativeSystemLanguage GameLanguageTable::GetNativeSystem() {
    // Shared by all instances, so the choice is logged only once per process.
    static bool logged = false;
    std::string tag = VeskGames::Utils::GamePlugin::GetLanguage();
    NativeSystemLanguage choice = i18n::ChooseGameLanguage(tag, langs);
    if (!logged) {
        logged = true;
        engine::Log::Info(i18n::NativeLanguageLogLine(tag, ToString(choice), i18n::CurrentSystemLanguage()));
    }
    return choice;
}

void GameLanguageTable::LoadLocalization() {
    std::optional<std::string> text = i18n::ReadTable(kResource);
    // Filled before reading the rows, so even a missing table counts as loaded: it is not read or
    // logged again at each look-up.
    localization.emplace();
    std::vector<std::string_view> lines = i18n::SplitLines(text ? std::string_view(*text) : std::string_view());
    // The header must be known before the choice: it lists the languages
    // the table offers.
    langs = lines.empty() ? std::string() : std::string(lines.front());
    currentLanguage = static_cast<int>(GetNativeSystem());
    engine::PlayerPrefs::SetInt("currentLanguage", currentLanguage);
    // Field 0 is the key, hence the + 1: EN is language 1 and sits in field 2.
    i18n::LoadRows(lines, kResource, {{static_cast<size_t>(currentLanguage) + 1, &*localization}});
}

i18n::TextMap& GameLanguageTable::Loaded() {
    if (!localization) LoadLocalization();
    return *localization;
}

std::string GameLanguageTable::GetString(const std::string& key) { return i18n::LookUp(Loaded(), key); }

std::string GameLanguageTable::GetString(const std::string& key, const std::string& xxx) {
    return i18n::LookUp(Loaded(), key, xxx);
}

std::string GameLanguageTable::GetString(const std::string& key, const std::string& xxx, const std::string& yyy) {
    return i18n::LookUp(Loaded(), key, xxx, yyy);
}

int GameLanguageTable::GetCurrentLanguage() {
    // Until the table is loaded, currentLanguage holds just the EN default.
    Loaded();
    return currentLanguage;
}

}  // namespace GameLanguage::detail
