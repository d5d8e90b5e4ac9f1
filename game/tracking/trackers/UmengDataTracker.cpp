/*
 * Hands the activity, channel and app key to the host plugin, with empty strings for the last two
 * when there is no app configuration. The parameter of init is ignored. A failed host call is
 * logged and start-up goes on.
 */
#include "game/tracking/trackers/UmengDataTracker.h"

#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "game/config/AppConfig.h"
#include "game/tracking/trackers/detail/TrackerSupport.h"

ENGINE_REGISTER_COMPONENT(UmengDataTracker);

void UmengDataTracker::init(const std::string&) {
    try {
        auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
        engine::host::AndroidJavaClass(UmengPluginClass)
            .CallStatic("init", VeskGames::Tracking::detail::CurrentActivity(), app ? app->channelID : "",
                        app ? app->umengKey : "");
        engine::Log::Info("调用Umeng native代码");
        engine::Log::Info("UmengData Init");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UmengData Init Error:") + e.what());
    }
}
