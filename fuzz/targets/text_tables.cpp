// The localization tables (CSV): the game table "MorvelithLanguage" and the
// reward table "Localization", as their managers load and look them up, in
// the column of the device language the first byte chooses. The rest is
// the two tables cut at a form feed; every key the tables name (the first
// field of each line) and a few absent ones are looked up in every form.
#include <string>
#include <vector>

#include "engine/host/desktop/DesktopHost.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/i18n/detail/TableParser.h"
#include "game/i18n/detail/TextTable.h"

namespace {
constexpr const char* kLanguages[] = {"en_US", "zh_CN", "zh_TW", "pt_BR", "es_ES", "id_ID", "vi_VN",
                                      "ru_RU", "ja_JP", "ko_KR", "th_TH", "de_DE", "fr_FR", "ar_EG",
                                      "",      "x"};
}

MORVELITH_FUZZ_TARGET(text_tables) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    const char* language = kLanguages[in.Pick(std::size(kLanguages))];
    const std::string_view game = in.Until('\f'), reward = in.Rest();
    fuzz::WriteResource("MorvelithLanguage.csv", game);
    fuzz::WriteResource("Localization.csv", reward);
    engine::host::desktop::DesktopHost::Start("", *language ? language : "en_US");

    std::vector<std::string> keys{"", "String not found!", "LevelLabel", "abroad30"};
    for (std::string_view table : {game, reward})
        for (std::string_view line : i18n::SplitLines(table)) {
            auto fields = i18n::SplitFields(line);
            if (!fields.empty()) keys.push_back(fields[0]);
            if (keys.size() > 200) break;
        }
    size_t seen = 0;
    auto* puzzle = GameLanguage::GameLanguageLocalizationManager::Instance();
    auto* rewards = vesk::LanguageLocalizationManager::GetInstance();
    for (const std::string& key : keys) {
        if (puzzle) {
            seen += puzzle->GetString(key).size() + puzzle->GetString(key, "1").size();
            seen += puzzle->GetString(key, "XXX", "YYY").size();
        }
        if (rewards) {
            seen += rewards->GetString(key).size() + rewards->GetSecondString(key).size();
            seen += i18n::ToUpperText(rewards->GetString(key, "2", "3")).size();
        }
    }
    if (puzzle) seen += size_t(puzzle->GetCurrentLanguage());
    if (rewards) seen += size_t(rewards->GetCurrentLanguage());
    engine::host::desktop::DesktopHost::Stop();
    return seen == size_t(-1);
}
