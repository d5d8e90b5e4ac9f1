/*
 * Sends game events to the ThinkingData SDK through its Java class. OnLoad creates the tracker
 * when a key is configured; on waking it registers with DataTrackingManager, starts the SDK and
 * reports APP_Active if the stored flag is missing. Events then come back through trackEvent,
 * which checks the remote switch, maps the name, has PropertyJson build the properties and calls
 * the plugin. PlayerPrefs holds the state that outlives a run: the activation flag, the first
 * active time and the user types.
 */
#include "game/tracking/trackers/ThinkingDataTracker.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/host/AndroidJavaObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/config/AdConfig.h"
#include "game/config/AppConfig.h"
#include "game/frame/GameUtils.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/detail/TrackerSupport.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Tracking.ThinkingDataTracker", VeskGames::Tracking::ThinkingDataTracker);

namespace VeskGames::Tracking {

using engine::PlayerPrefs;
using engine::host::AndroidJavaClass;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Utils::GameUtils;

namespace {

std::string Appcode() {
    auto* app = AppConfig::Instance();
    return app ? app->thinkingdataAppcode : "";
}

// The ad manager's stored configuration's appID; throws without one.
std::string ToponAppId() {
    const std::string stored = PlayerPrefs::GetString(ad::AdManager::SAVE_CONFIG_NAME, "");
    // Parsing without exceptions gives a discarded value for bad text. That is no object either,
    // so absent, broken and non-object configurations share one error, which trackEvent catches.
    const Json j = Json::parse(stored, nullptr, false);
    if (stored.empty() || !j.is_object()) throw std::runtime_error("no stored ad configuration (ADManagerConfig)");
    Config::AdConfig config;
    engine::json::FromJson(j, config, "ADManagerConfig");
    return config.appID;
}

// Invalid UTF-8 from the host is replaced, not thrown.
std::string Dump(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

}  // namespace

void ThinkingDataTracker::OnLoad() {
    auto* app = AppConfig::Instance();
    if (app && !app->thinkingdataKey.empty()) Instance();
}

void ThinkingDataTracker::AwakeValidly() {
    // The shared_ptr has an empty owner: the manager gets a pointer it neither owns nor deletes,
    // so OnDestroy has to unregister it before the component goes. Registering comes first, or the
    // APP_Active event below would miss this tracker.
    DataTrackingManager::Instance()->RegisterTracker(
        std::shared_ptr<DataTracker>(std::shared_ptr<void>(), static_cast<DataTracker*>(this)));
    engine::Log::Info("ThinkingData Init Start");
    auto* app = AppConfig::Instance();
    try {
        AndroidJavaClass(thinkingAnalytics)
            .CallStatic("init", detail::CurrentActivity(), app ? app->thinkingdataKey : "",
                        app ? app->thinkingdataUrl : "",
                        Appcode() + "@" + VeskGames::Utils::GamePlugin::GetAndroidID());
        engine::Log::Info("ThinkingData Init");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ThinkingData Error:") + e.what());
    }
    if (!PlayerPrefs::HasKey(GameUtils::CommonUtils_APPACTIVE)) {
        engine::Log::Info("ThinkingData AppActive");
        // Goes through the manager so that the other trackers get it too. The flag is stored
        // afterwards: a run that ends between the two repeats the event next time and does not
        // lose it.
        DataTrackingManager::Instance()->trackEvent("APP_Active", nullptr, nullptr);
        PlayerPrefs::SetInt(GameUtils::CommonUtils_APPACTIVE, 1);
    }
}

void ThinkingDataTracker::OnDestroy() {
    // Asks first whether the manager exists, so that teardown does not call Instance() without
    // one.
    if (DataTrackingManager::IsInstantiated()) DataTrackingManager::Instance()->UnregisterTracker(this);
}

// Read again for each event, so a user type changed in PlayerPrefs shows in the next one. Values
// not stored come out empty.
BaseData ThinkingDataTracker::Base() const {
    BaseData base;
    base.first_active_time = PlayerPrefs::GetString(FirstActiveTimeKey, "");
    base.format_first_active_time = PlayerPrefs::GetString(FormatFirstActiveTime, "");
    base.userType = PlayerPrefs::GetString(GameUtils::CommonUtils_UserType, "");
    base.subUserType = PlayerPrefs::GetString(GameUtils::CommonUtils_SubUserType, "");
    base.appcode = Appcode();
    return base;
}

void ThinkingDataTracker::trackEvent(const std::string& eventName, const std::string&, const TrackParameters* parameters,
                                     const TrackParameters* atadInfoParameters) {
    try {
        const auto* config = detail::RemoteConfig();
        // While there is no remote configuration, events are sent. One that says no stops them
        // here, before a first active time is stored.
        if (config && !config->shouldOpenThinkingDataTracker()) return;
        // Comes before the name lookup, so even an unmapped event fixes the first active time.
        // Both texts come from one clock reading and describe the same moment.
        if (!PlayerPrefs::HasKey(FirstActiveTimeKey)) {
            const int64_t now = GameUtils::CurrentTimeMillis();
            PlayerPrefs::SetString(FirstActiveTimeKey, detail::DateTimeText(now));
            PlayerPrefs::SetString(FormatFirstActiveTime, detail::DateTimeText(now, true));
        }
        auto* app = AppConfig::Instance();
        const auto name = app ? app->GetThinkingdatEvent(eventName) : std::nullopt;
        if (!name) return;
        // Takes the game's own event name, not the mapped one, because parametersKey is searched
        // with it. If this throws, nothing is sent; an empty result is still sent.
        const std::string properties = PropertyJson(eventName, parameters, atadInfoParameters);
        AndroidJavaClass(thinkingAnalytics).CallStatic("track", *name, properties);
        engine::Log::Info("ThinkingData track:" + *name);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ThinkingData Error:") + e.what());
    }
}

// Tries three shapes in order: an ad impression if AtadInfoKey is present, the base plus
// parameters for events in parametersKey, and the base alone for the rest, whose parameters are
// dropped. An unreadable impression or amount gives an empty string.
std::string ThinkingDataTracker::PropertyJson(const std::string& eventName, const TrackParameters* parameters,
                                              const TrackParameters* atadInfoParameters) {
    const BaseData base = Base();
    if (atadInfoParameters) {
        auto info = atadInfoParameters->find(AtadInfoKey);
        if (info != atadInfoParameters->end()) {
            const Json j = Json::parse(info->second, nullptr, false);
            ATCallbackInfo impression;
            if (!j.is_object() || !engine::json::FromJson(j, impression, "ATCallbackInfo")) {
                engine::Log::Warning("ThinkingDataTracker: the impression description is not a JSON object");
                return "";
            }
            Shushu s;
            static_cast<BaseData&>(s) = base;
            s.network_firm_id = impression.network_firm_id;
            s.adsource_index = impression.adsource_index;
            s.adsource_price = impression.adsource_price;
            s.adsource_isheaderbidding = impression.adsource_isheaderbidding;
            s.id = impression.id;
            s.currency = impression.currency;
            s.precision = impression.precision;
            s.network_placement_id = impression.network_placement_id;
            s.packagename = engine::Application::identifier;
            s.topon_appid = ToponAppId();
            // A revenue that is not a number is left out rather than sent as 0.
            const auto revenue = j.find("publisher_revenue");
            const bool hasRevenue = revenue != j.end() && revenue->is_number();
            if (hasRevenue) {
                // 0.01 USD * 7 = 0.07 is logged and then sent as 7; other currencies keep the
                // factor 1, so 0.5 EUR is sent as 50.
                const double converted = impression.publisher_revenue * (impression.currency == "USD" ? 7.0 : 1.0);
                engine::Log::Info("ThinkingDataTracker: currency==" + impression.currency + "==" +
                                  detail::FormatAmount(converted));
                s.publisher_revenue = converted * 100;
            }
            OrderedJson out = engine::json::ToJson(s);
            // ToJson writes the field even when no revenue was set, so it has to be removed
            // afterwards.
            if (!hasRevenue) out.erase("publisher_revenue");
            return Dump(out);
        }
    }
    if (parameters && std::find(parametersKey.begin(), parametersKey.end(), eventName) != parametersKey.end()) {
        OrderedJson out = engine::json::ToJson(base);
        auto amount = parameters->find("withdrawalAmount");
        if (amount != parameters->end()) {
            double value = 0;
            if (!detail::ParseAmount(amount->second, value)) {
                engine::Log::Error("=======withdrawalAmount========Error");
                return "";
            }
            out["withdrawalAmount"] = value;
            out["withdrawalAmountString"] = amount->second;
        } else {
            // Values stay text, and a parameter named like a base field replaces that field.
            for (const auto& [key, value] : *parameters) out[key] = value;
        }
        return Dump(out);
    }
    return engine::json::Serialize(base);
}

void ThinkingDataTracker::userSet(const std::string& parameters) {
    try {
        // The text goes to the plugin unchanged, and a failure ends in an error line without
        // reaching the caller.
        AndroidJavaClass(thinkingAnalytics).CallStatic("userSet", parameters);
        engine::Log::Info("ThinkingData UserSet");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ThinkingData Error:") + e.what());
    }
}

}  // namespace VeskGames::Tracking
