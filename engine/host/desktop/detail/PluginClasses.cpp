#include "engine/host/desktop/detail/PluginClasses.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::host::desktop::detail {

namespace {

using json = nlohmann::ordered_json;

struct Started {
    bool thinkingData = false;
    bool ah = false;
};
Started& S() {
    static Started s;
    return s;
}
const bool resetHook = Engine::AddResetHook([] { S() = Started{}; });

// The activity is journalled as its class, as the bridge shows objects.
json Object(const HostObjectPtr& o) { return o ? json{{"object", o->className()}} : json(); }

void InstallRangersAppLog() {
    HostClass c("cn.vesk.plugin.RangersAppLogPlugin");
    c.Static("Init",
             [](const std::string& appId, const std::string& channel) {
                 sdk::detail::JournalCall("RangersAppLog", "Init", json::array({appId, channel}));
             })
        .Static("setEnableLog",
                [](bool enabled) { sdk::detail::JournalCall("RangersAppLog", "setEnableLog", json::array({enabled})); })
        .Static("setEnablePlay", [](bool enabled) {
            sdk::detail::JournalCall("RangersAppLog", "setEnablePlay", json::array({enabled}));
        });
    HostRegistry::Register(std::move(c));
}

void InstallThinkingData() {
    HostClass c("cn.vesk.plugin.ThinkingDataPlugin");
    c.Static("init",
             [](const HostObjectPtr& activity, const std::string& key, const std::string& url,
                const std::string& userId) {
                 if (!activity)
                     throw AndroidJavaException("java.lang.NullPointerException", "init: the activity is null");
                 S().thinkingData = true;
                 sdk::detail::JournalCall("ThinkingData", "init", json::array({Object(activity), key, url, userId}));
             })
        .Static("track",
                [](const std::string& eventName, const std::string& properties) {
                    sdk::detail::JournalCall("ThinkingData", "track", json::array({eventName, properties}), nullptr,
                                             S().thinkingData ? nullptr : "not initialised");
                })
        .Static("userSet", [](const std::string& properties) {
            sdk::detail::JournalCall("ThinkingData", "userSet", json::array({properties}), nullptr,
                                     S().thinkingData ? nullptr : "not initialised");
        });
    HostRegistry::Register(std::move(c));
}

void InstallUmeng() {
    HostClass c("cn.vesk.plugin.UmengPlugin");
    c.Static("init", [](const HostObjectPtr& activity, const std::string& channel, const std::string& appKey) {
        if (!activity) throw AndroidJavaException("java.lang.NullPointerException", "init: the activity is null");
        sdk::detail::JournalCall("Umeng", "init", json::array({Object(activity), channel, appKey}));
    });
    HostRegistry::Register(std::move(c));
}

void InstallAH() {
    auto plugin = std::make_shared<HostObject>("cn.vesk.vesklib.AHPlugin");
    HostClass c("cn.vesk.vesklib.AHPlugin");
    c.Static("getInstance", [plugin] { return plugin; })
        .Method("init",
                [] {
                    S().ah = true;
                    sdk::detail::JournalCall("AH", "init", json::array());
                })
        .Method("getAHParams", [] {
            // Before its init the plugin has nothing to give.
            const std::string params = S().ah ? DesktopHost::profile().ahParams : std::string();
            const json result = params;
            sdk::detail::JournalCall("AH", "getAHParams", json::array(), &result,
                                     S().ah ? nullptr : "not initialised");
            return params;
        });
    HostRegistry::Register(std::move(c));
}

}  // namespace

void InstallPluginClasses() {
    InstallRangersAppLog();
    InstallThinkingData();
    InstallUmeng();
    InstallAH();
}

}  // namespace engine::host::desktop::detail
