/*
 * Starts the attribution SDK on waking and keeps the network it reports in PlayerPrefs, where an
 * empty name means not yet known. GetInstallStatus answers at once from that stored name or parks
 * its callback; OnAttributionChanged stores the name, reports the first one as an event and
 * releases the parked callback. As the name is in the preferences, a later start can answer
 * without waiting.
 */
#include "game/tracking/trackers/AdjustDataTracker.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Adjust.h"
#include "game/config/AppConfig.h"
#include "game/frame/KivoMainThreadDispatcher.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(AdjustDataTracker);

using engine::PlayerPrefs;

void AdjustDataTracker::AwakeValidly() {
    // Taken before the SDK starts, because the attribution callback measures its waiting time from
    // here.
    initTime = engine::WallClock::NowMilliseconds();
    engine::Log::Info("Adjust Init start");
    auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
    engine::Ref<AdjustDataTracker> self = this;
    engine::sdk::Adjust::start(app ? app->adjustKey : "", [self](const std::string& network) {
        if (self) self->OnAttributionChanged(network);
    });
    engine::Log::Info("Adjust Init Over");
}

std::string AdjustDataTracker::AdjustAttributionNetWork() { return PlayerPrefs::GetString(kNetworkKey, ""); }

bool AdjustDataTracker::isOrganic() {
    std::string network = AdjustAttributionNetWork();
    // The cast matters: tolower is undefined for negative char values, which non-ASCII bytes can
    // be.
    for (char& c : network) c = char(std::tolower(static_cast<unsigned char>(c)));
    return network == "organic";
}

void AdjustDataTracker::GetInstallStatus(std::function<void(bool)> isOrganicCallBack) {
    if (AdjustAttributionNetWork().empty()) {
        checkCallBackAction = std::move(isOrganicCallBack);
        return;
    }
    if (isOrganicCallBack) isOrganicCallBack(isOrganic());
}

void AdjustDataTracker::OnAttributionChanged(const std::string& network) {
    // Must be read before the new name is stored, or no attribution would count as the first.
    const bool first = AdjustAttributionNetWork().empty();
    PlayerPrefs::SetString(kNetworkKey, network);
    if (first) {
        const double seconds = double(engine::WallClock::NowMilliseconds() - initTime) / 1000.0;
        // Rounds to whole seconds: 1499 ms gives 1 and 1500 ms gives 2.
        std::map<std::string, std::string> parameters{{"seconds", engine::ToString(int64_t(std::llround(seconds)))},
                                                      {"organic", isOrganic() ? "true" : "false"}};
        VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent("AdjustOrganicJudgement", &parameters,
                                                                         nullptr);
    }
    if (checkCallBackAction) {
        // Moved out and cleared before queuing, so one request is answered once. The answer is
        // worked out when the queued function runs, from the name stored by then.
        std::function<void(bool)> callback = std::move(checkCallBackAction);
        checkCallBackAction = nullptr;
        VeskGames::Thread::KivoMainThreadDispatcher::Enqueue(
            std::function<void()>([callback] { callback(isOrganic()); }));
    }
    engine::Log::Info(engine::Concat("Adjust 自然量判断", network, ":", isOrganic() ? "True" : "False"));
}
