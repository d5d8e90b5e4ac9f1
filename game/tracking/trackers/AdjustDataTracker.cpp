/*
 * Links the attribution SDK and the tracking manager in both directions. Waking up configures and
 * starts the SDK, then registers this component, after which the manager's events arrive in
 * trackEvent and leave under their configured tokens. The SDK answers through
 * OnAttributionChanged, which stores the network name in PlayerPrefs. That stored name is the
 * state the rest depends on: while it is empty, the install counts as undecided and
 * GetInstallStatus holds the request back.
 */
#include "game/tracking/trackers/AdjustDataTracker.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <map>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Adjust.h"
#include "game/config/AppConfig.h"
#include "game/frame/GameUtils.h"
#include "game/frame/KivoMainThreadDispatcher.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(AdjustDataTracker);

using engine::PlayerPrefs;
using VeskGames::Tracking::DataTrackingManager;

void AdjustDataTracker::AwakeValidly() {
    // Taken before any other work, so the seconds reported with the first attribution include the
    // whole SDK start.
    initTime = engine::WallClock::NowMilliseconds();
    engine::Log::Info("Adjust Init start");
    auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
    engine::GameObject* go = engine::GameObject::Create("Adjust");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<engine::sdk::Adjust>();
    sdkObject_ = go;
    // The SDK's delegate may outlive this component, so it captures a Ref that can be tested and
    // not a bare this.
    engine::Ref<AdjustDataTracker> self = this;
    engine::sdk::AdjustConfig config;
    config.appToken = app ? app->adjustKey : "";
    config.environment = "production";
    config.logLevel = "debug";
    config.logDelegate = [](const std::string& line) { engine::Log::Info(line); };
    config.attributionChangedDelegate = [self](const std::string& network) {
        if (self) self->OnAttributionChanged(network);
    };
    config.sceneName = "Adjust";
    // Set before start, so the parameter is in place when the SDK begins its work.
    engine::sdk::Adjust::addGlobalPartnerParameter("deviceudid", VeskGames::Utils::GameUtils::GetUDID());
    engine::sdk::Adjust::start(config);
    // The scene owns the tracker.
    DataTrackingManager::Instance()->RegisterTracker(std::shared_ptr<VeskGames::Tracking::DataTracker>(
        std::shared_ptr<void>(), static_cast<VeskGames::Tracking::DataTracker*>(this)));
    engine::Log::Info("Adjust Init Over");
}

void AdjustDataTracker::OnDestroy() {
    // The manager's shared_ptr to this object owns nothing, so the entry has to go before the
    // object does. IsInstantiated keeps the teardown from creating a manager just to leave it.
    if (DataTrackingManager::IsInstantiated()) DataTrackingManager::Instance()->UnregisterTracker(this);
    if (sdkObject_) engine::Destroy(sdkObject_.get());
}

std::string AdjustDataTracker::AdjustAttributionNetWork() { return PlayerPrefs::GetString(kNetworkKey, ""); }

bool AdjustDataTracker::isOrganic() {
    std::string network = AdjustAttributionNetWork();
    // The cast matters for bytes above 127: std::tolower is undefined for negative values, which a
    // signed char would give.
    for (char& c : network) c = char(std::tolower(static_cast<unsigned char>(c)));
    return network == "organic";
}

void AdjustDataTracker::GetInstallStatus(std::function<void(bool)> isOrganicCallBack) {
    // The name is kept between runs, so after the first attribution the answer comes at once,
    // inside this call.
    if (AdjustAttributionNetWork().empty()) {
        checkCallBackAction = std::move(isOrganicCallBack);
        return;
    }
    if (isOrganicCallBack) isOrganicCallBack(isOrganic());
}

void AdjustDataTracker::OnAttributionChanged(const std::string& network) {
    // Must be read before the next line stores the new name. Later attributions replace the stored
    // name but send no judgement event.
    const bool first = AdjustAttributionNetWork().empty();
    PlayerPrefs::SetString(kNetworkKey, network);
    if (first) {
        // Rounded to whole seconds: 2,600 ms after the start is reported as "3".
        const double seconds = double(engine::WallClock::NowMilliseconds() - initTime) / 1000.0;
        std::map<std::string, std::string> parameters{{"seconds", engine::ToString(int64_t(std::llround(seconds)))},
                                                      {"organic", isOrganic() ? "true" : "false"}};
        DataTrackingManager::Instance()->trackEvent("AdjustOrganicJudgement", &parameters, nullptr);
    }
    if (checkCallBackAction) {
        std::function<void(bool)> callback = std::move(checkCallBackAction);
        // Clearing makes sure a later attribution does not answer the same request twice; a
        // moved-from std::function is not guaranteed to be empty.
        checkCallBackAction = nullptr;
        VeskGames::Thread::KivoMainThreadDispatcher::Enqueue(
            std::function<void()>([callback] { callback(isOrganic()); }));
    }
    engine::Log::Info(engine::Concat("Adjust 自然量判断", network, ":", isOrganic() ? "True" : "False"));
}

void AdjustDataTracker::trackEvent(const std::string& eventName, const std::string&,
                                   const VeskGames::Tracking::TrackParameters* parameters,
                                   const VeskGames::Tracking::TrackParameters*) {
    try {
        auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
        const auto token = app ? app->GetAdjustTrackEvent(eventName) : std::nullopt;
        // An event without a token in the configuration is not meant for Adjust and ends here
        // without a log line.
        if (!token) return;
        engine::sdk::AdjustEvent event(*token);
        if (parameters)
            for (const auto& [key, value] : *parameters) event.addPartnerParameter(key, value);
        const std::string line = "Adjust track event" + *token;
        VeskGames::Utils::GamePlugin::ShowTips(line);
        engine::Log::Info(line);
        engine::sdk::Adjust::trackEvent(event);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Adjust track Error:") + e.what());
    }
}
