// The attribution tracker, in its first form: it starts the attribution
// SDK with the app configuration's Adjust token when first used, keeps the
// network of the install's first attribution, and answers whether the
// install is organic (the start-up gate waits for that). Event forwarding
// comes with the trackers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/frame/SingletonComponent.h"

class AdjustDataTracker : public VeskGames::Singleton::SingletonComponent<AdjustDataTracker> {
public:
    static constexpr const char* kNetworkKey = "AdjustAttributionNetWork";

    int64_t initTime = 0;  // epoch milliseconds of the SDK start
    std::function<void(bool)> checkCallBackAction;  // the pending request

    // The stored network name of the first attribution ("" before it).
    static std::string AdjustAttributionNetWork();
    // The stored network, lower-cased, is "organic".
    static bool isOrganic();

    // Now when the attribution is known, else when it arrives (on the main
    // thread); a later request replaces a pending one. Null is ignored.
    void GetInstallStatus(std::function<void(bool)> isOrganicCallBack);
    // The SDK's attribution callback.
    void OnAttributionChanged(const std::string& network);

protected:
    void AwakeValidly() override;
};
