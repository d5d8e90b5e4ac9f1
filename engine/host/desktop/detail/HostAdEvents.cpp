#include "engine/host/desktop/detail/HostAdEvents.h"

#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/host/Guid.h"
#include "engine/host/HostCallbacks.h"

namespace engine::host::desktop::detail {

namespace {

using sdk::MaxSdkCallbacks;

struct Subscription {
    sdk::MaxSdkCallbacks::AdEvent* event;
    int id;
};
std::mutex mutex;
std::vector<Subscription> subscriptions;

void Subscribe(MaxSdkCallbacks::AdEvent& event, const char* format, const char* action, std::string country) {
    const int id = event.Add([format, action, country](const std::string& unit, const sdk::MaxAdInfo& info) {
        HostCallbacks::SendMessage(kTrackingObject, "NativeTrackEvent",
                                   HostAdEventJson(format, action, unit, info, country));
    });
    subscriptions.push_back({&event, id});
}

}  // namespace

std::string HostAdEventJson(const char* format, const char* action, const std::string& adUnitId,
                            const sdk::MaxAdInfo& info, const std::string& countryCode) {
    nlohmann::ordered_json c;
    c["network_firm_id"] = 0;
    c["adsource_id"] = info.networkPlacement;
    c["adsource_index"] = 0;
    c["adsource_price"] = info.revenue * 1000;  // the impression's eCPM
    c["adsource_isheaderbidding"] = 0;
    c["id"] = Guid::NewGuid().ToString();
    c["publisher_revenue"] = info.revenue;
    c["currency"] = "USD";
    c["country"] = countryCode;
    c["adunit_id"] = adUnitId;
    c["adunit_format"] = format;
    c["precision"] = info.revenuePrecision;
    c["network_type"] = "Network";
    c["network_placement_id"] = info.networkPlacement;
    c["network_name"] = info.networkName;
    c["scenario_id"] = info.placement;
    c["channel"] = "";
    c["sub_channel"] = "";
    nlohmann::ordered_json e;
    e["eventName"] = std::string("Uparpu_") + format + "_" + action;
    e["parameters"] = nlohmann::ordered_json::object();
    if (!info.placement.empty()) e["parameters"]["position"] = info.placement;
    e["atadInfoParameters"] = {{"callbackInfo", c.dump()}};
    return e.dump();
}

void InstallHostAdEvents(const std::string& countryCode) {
    StopHostAdEvents();
    std::lock_guard lock(mutex);
    Subscribe(MaxSdkCallbacks::Rewarded::OnAdRevenuePaidEvent, "RewardedVideo", "Show", countryCode);
    Subscribe(MaxSdkCallbacks::Rewarded::OnAdClickedEvent, "RewardedVideo", "Click", countryCode);
    Subscribe(MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent, "Interstitial", "Show", countryCode);
    Subscribe(MaxSdkCallbacks::Interstitial::OnAdClickedEvent, "Interstitial", "Click", countryCode);
    Subscribe(MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent, "Banner", "Show", countryCode);
    Subscribe(MaxSdkCallbacks::Banner::OnAdClickedEvent, "Banner", "Click", countryCode);
    Subscribe(MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent, "Native", "Show", countryCode);
    Subscribe(MaxSdkCallbacks::MRec::OnAdClickedEvent, "Native", "Click", countryCode);
}

void StopHostAdEvents() {
    std::lock_guard lock(mutex);
    for (const Subscription& s : subscriptions) s.event->Remove(s.id);
    subscriptions.clear();
}

}  // namespace engine::host::desktop::detail
