// The attribution tracker: at load it starts the attribution SDK (its
// component on a scene object "Adjust", the app configuration's token, the
// install id as the global partner parameter "deviceudid") and registers
// with the tracking manager; it keeps the network of the install's first
// attribution, reports "AdjustOrganicJudgement" once, answers whether the
// install is organic (the start-up gate waits for that), and sends the
// events the app configuration maps to Adjust tokens, with their parameters
// as partner parameters.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"

class AdjustDataTracker : public VeskGames::Singleton::SingletonComponent<AdjustDataTracker>,
                          public VeskGames::Tracking::DataTracker {
public:
    static constexpr const char* kNetworkKey = "AdjustAttributionNetWork";

    int64_t initTime = 0;  // epoch milliseconds of the SDK start
    std::function<void(bool)> checkCallBackAction;  // the pending request

    // The load-time start (Instance() does it on first use too).
    static void OnLoad() { Instance(); }

    // The stored network name of the first attribution ("" before it).
    static std::string AdjustAttributionNetWork();
    // The stored network, lower-cased, is "organic".
    static bool isOrganic();

    // Now when the attribution is known, else when it arrives (on the main
    // thread); a later request replaces a pending one. Null is ignored.
    void GetInstallStatus(std::function<void(bool)> isOrganicCallBack);
    // The SDK's attribution callback.
    void OnAttributionChanged(const std::string& network);

    void trackEvent(const std::string& eventName, const std::string& label,
                    const VeskGames::Tracking::TrackParameters* parameters,
                    const VeskGames::Tracking::TrackParameters* atadInfoParameters) override;
    void init(const std::string&) override {}
    void login() override {}
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}

    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    engine::Ref<engine::GameObject> sdkObject_;
};
