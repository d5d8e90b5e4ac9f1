// Starts the Umeng analytics SDK through the host plugin
// "cn.vesk.plugin.UmengPlugin" ("init" with the activity, the channel and the
// app key). The tracking manager calls init at load when the app
// configuration has an umengKey; it sends no events. Main thread.
#pragma once
#include <string>

#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"

class UmengDataTracker : public VeskGames::Singleton::SingletonComponent<UmengDataTracker>,
                         public VeskGames::Tracking::DataTracker {
public:
    static constexpr const char* UmengPluginClass = "cn.vesk.plugin.UmengPlugin";

    void init(const std::string& parameters) override;
    void login() override {}
    void trackEvent(const std::string&, const std::string&, const VeskGames::Tracking::TrackParameters*,
                    const VeskGames::Tracking::TrackParameters*) override {}
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}
};
