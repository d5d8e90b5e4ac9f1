// The app configuration (resources/Configs/AppConfig.json's format): read
// by AppConfig::Instance, its derivations run (init, the --server origin),
// then asked what the game asks of it: the channel, the localized entry of
// each language, every tracker event name, the record files' key. The first
// line of the input is the --server base; the rest is the file.
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/config/AppConfig.h"
#include "game/config/JsonTextUtil.h"

namespace {
using VeskGames::BuildTools::Config::AppConfig;
}

MORVELITH_FUZZ_TARGET(app_config) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    const std::string base(in.Until('\n'));
    fuzz::WriteResource("FuzzAppConfig.json", in.Rest());
    AppConfig::SetQuitHook([] {});
    AppConfig::SetServerBase(base);
    AppConfig::SetResourcePath("FuzzAppConfig");
    size_t seen = 0;
    if (AppConfig* app = AppConfig::Instance()) {
        seen += app->GetChannelID().size();
        for (const char* lang : {"cn", "en", ""})
            if (const auto* entry = app->GetLocalizedConfig(lang)) seen += entry != nullptr;
        for (const auto& [name, _] : AppConfig::ThinkingdatEventTable()) {
            seen += app->GetThinkingdatEvent(name).has_value();
            seen += app->GetAdjustTrackEvent(name).has_value();
            seen += app->GetTrackingIOEvent(name).has_value();
        }
        seen += AppConfig::WithServer(app->reportServerUrl, base).size();
        seen += VeskGames::Utils::JsonTextUtil::Key().size();
    }
    AppConfig::SetResourcePath("");
    AppConfig::SetServerBase("");
    AppConfig::SetQuitHook(nullptr);
    return seen == size_t(-1);
}
