/*
 * Keeps the shared configuration state and reads the stored copy of the document without the full
 * GameConfig type. GetLocalAdConfigJson loads the text once; GetLocalAdConfig and GetLocalConfig
 * each parse it anew and go through FirstVariant to reach configs[0]. Static initialisers register
 * a reset hook and the gate for native toasts.
 */
#include "game/config/GameConfigHelper.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/platform/GamePlugin.h"

namespace VeskGames::Config {

std::shared_ptr<IGameConfig> GameConfigHelper::Instance;
std::optional<std::string> GameConfigHelper::configText;
detail::ConfigEvent<std::shared_ptr<IGameConfig>> GameConfigHelper::onConfigLoadedEvent;
detail::ConfigEvent<std::shared_ptr<IGameConfig>> GameConfigHelper::onRemoteConfigLoadedEvent;

namespace {

// Clearing configText makes the next read load the resource again; clearing the events drops
// callbacks that were added before the reset.
const bool resetHook = engine::Engine::AddResetHook([] {
    GameConfigHelper::Instance.reset();
    GameConfigHelper::configText.reset();
    GameConfigHelper::onConfigLoadedEvent.Clear();
    GameConfigHelper::onRemoteConfigLoadedEvent.Clear();
});

// The host bridge sits below the configuration: it learns here whether the
// remote configuration allows native toasts.
const bool tipsGate = (Utils::GamePlugin::SetNativeTipsGate([] {
                           // The local copy keeps the configuration alive during the call. Before
                           // the remote configuration arrives it is null and the gate answers no.
                           auto config = GameConfigHelper::Instance;
                           return config && config->shouldOpenNativeTips();
                       }),
                       true);

// configs[0] of the stored document, or null after a log line.
const nlohmann::json* FirstVariant(const nlohmann::json& doc) {
    // A failed parse gives a discarded value, which is no object, so it ends in the same error
    // line as a missing configs. The returned pointer points into doc, which the caller must keep
    // alive while using it.
    auto configs = doc.is_object() ? doc.find("configs") : doc.end();
    if (!doc.is_object() || configs == doc.end() || !configs->is_array() || configs->empty() ||
        !(*configs)[0].is_object()) {
        engine::Log::Error(std::string(GameConfigHelper::kLocalConfigPath) + ": configs[0] is missing");
        return nullptr;
    }
    return &(*configs)[0];
}

}  // namespace

void GameConfigHelper::SetonConfigLoadedEvent(Callback action) { onConfigLoadedEvent.Add(std::move(action)); }

void GameConfigHelper::SetonRemoteConfigLoadedEvent(Callback action) {
    onRemoteConfigLoadedEvent.Add(std::move(action));
}

const std::string& GameConfigHelper::GetLocalAdConfigJson() {
    if (!configText) {
        auto text = engine::Resources::LoadText(kLocalConfigPath);
        if (!text) engine::Log::Error(std::string(kLocalConfigPath) + ": the stored configuration is missing");
        // A failed load is stored as empty text, so it is logged once and not tried again until a
        // reset.
        configText = text.value_or("");
    }
    return *configText;
}

std::optional<AdConfig> GameConfigHelper::GetLocalAdConfig() {
    // The last argument turns parse exceptions off; FirstVariant then rejects the result.
    const auto doc = nlohmann::json::parse(GetLocalAdConfigJson(), nullptr, false);
    const nlohmann::json* variant = FirstVariant(doc);
    if (!variant) return std::nullopt;
    auto ads = variant->find("adConfigs");
    if (ads == variant->end() || !ads->is_array() || ads->empty()) {
        engine::Log::Error(std::string(kLocalConfigPath) + ": configs[0].adConfigs[0] is missing");
        return std::nullopt;
    }
    AdConfig config;
    if (!engine::json::FromJson((*ads)[0], config, "GameConfig.configs[0].adConfigs[0]")) return std::nullopt;
    return config;
}

std::string GameConfigHelper::GetLocalConfig() {
    const auto doc = nlohmann::json::parse(GetLocalAdConfigJson(), nullptr, false);
    const nlohmann::json* variant = FirstVariant(doc);
    return variant ? variant->dump() : "";
}

}  // namespace VeskGames::Config
