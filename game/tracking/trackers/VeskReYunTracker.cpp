#include "game/tracking/trackers/VeskReYunTracker.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/host/SystemInfo.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/TrackingIO.h"
#include "game/config/AppConfig.h"
#include "game/config/TrackIoConfig.h"
#include "game/frame/GameUtils.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/trackers/detail/TrackerSupport.h"

using engine::PlayerPrefs;
using engine::sdk::TrackingIO;
using VeskGames::Tracking::detail::UrlEncode;
using VeskGames::Utils::GamePlugin;

namespace {

const bool resetHook = engine::Engine::AddResetHook([] {
    VeskReYunTracker::allUserInfo.clear();
    VeskReYunTracker* t = VeskReYunTracker::Instance();
    t->isInit = false;
    t->severUrl.clear();
});

// Shown as "<hidden>" in the log line (the account is the Android ID).
bool IsIdentifier(const std::string& key) {
    return key == "OaidOrIdfv" || key == "AndroidIdOrIdfa" || key == "IMEI" || key == "geo" || key == "account";
}

}  // namespace

const char* VeskReYunTracker::EventIdName(EventId id) {
    switch (id) {
        case EventId::init: return "init";
        case EventId::login: return "login";
        case EventId::reginster: return "reginster";
        case EventId::setEvent: return "setEvent";
        case EventId::setryzf: return "setryzf";
        case EventId::setTrackAdShow: return "setTrackAdShow";
        case EventId::setTrackAdClick: return "setTrackAdClick";
    }
    return "";
}

bool VeskReYunTracker::TrackOpen() const { return PlayerPrefs::GetInt(switchKey, 0) == 1; }
void VeskReYunTracker::TrackOpen(bool value) { PlayerPrefs::SetInt(switchKey, value ? 1 : 0); }
std::string VeskReYunTracker::TrackUrl() const {
    return PlayerPrefs::GetString(urlKey, TrackIoConfig::kDefaultTrackServerUrl);
}
void VeskReYunTracker::TrackUrl(const std::string& value) { PlayerPrefs::SetString(urlKey, value); }

void VeskReYunTracker::init(const std::string& appKey, const std::string& channelId) {
    TrackingIO::initWithKeyAndChannelId(appKey, channelId);
    trackEvent(EventId::init, {"trackingIOKey", appKey, "ChannelID", channelId});
}

void VeskReYunTracker::login(const std::string& account, const std::string&) {
    TrackingIO::login(account);
    trackEvent(EventId::login, {"account", account});
}

void VeskReYunTracker::register_(const std::string& account) {
    TrackingIO::register_(account);
    trackEvent(EventId::reginster, {"account", account});
}

void VeskReYunTracker::setEvent(const std::string& eventName) {
    TrackingIO::setEvent(eventName);
    trackEvent(EventId::setEvent, {"eventName", eventName});
}

void VeskReYunTracker::setryzf(const std::string& ryTID, const std::string& ryzfType, const std::string& hbType,
                               float hbAmount) {
    TrackingIO::setryzf(ryTID, ryzfType, hbType, hbAmount);
    trackEvent(EventId::setryzf, {"ryTID", ryTID, "ryzfType", ryzfType, "hbType", hbType, "hbAmount",
                                  VeskGames::Tracking::detail::FormatAmount(hbAmount)});
}

void VeskReYunTracker::setTrackAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) {
    TrackingIO::setTrackAdShow(adPlatform, adId, playSuccess);
    trackEvent(EventId::setTrackAdShow,
               {"adPlatform", adPlatform, "adId", adId, "playSuccess", playSuccess ? "True" : "False"});
}

void VeskReYunTracker::setTrackAdClick(const std::string& adPlatform, const std::string& adId) {
    TrackingIO::setTrackAdClick(adPlatform, adId);
    trackEvent(EventId::setTrackAdClick, {"adPlatform", adPlatform, "adId", adId});
}

void VeskReYunTracker::InitSeverUrl(const std::string& url) { severUrl = url; }

void VeskReYunTracker::FillUserInfo() {
    auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
    allUserInfo = {
        {"device", "android"},
        {"OaidOrIdfv", GamePlugin::GetOAID()},
        {"AndroidIdOrIdfa", GamePlugin::GetAndroidID()},
        {"operatingSystem", engine::host::SystemInfo::operatingSystem},
        {"version", engine::host::SystemInfo::appVersion},
        {"internet", VeskGames::Tracking::detail::InternetReachability()},
        {"currentTimeMillis", engine::ToString(VeskGames::Utils::GameUtils::CurrentTimeMillis())},
        {"gamePackage", engine::Application::identifier},
        {"deviceUDID", vesk::DeviceUtils::getDeviceUDID()},
        {"channel", app ? app->channelID : ""},
        {"IMEI", GamePlugin::GetIMEI()},
        {"appkey", app ? app->trackingIOKey : ""},
        {"userAgent", GamePlugin::GetUserAgent()},
        {"geo", GamePlugin::GetLongitudeAndLatitude()},
        {"deviceModel", engine::host::SystemInfo::deviceModel},
    };
}

void VeskReYunTracker::trackEvent(EventId eventId, const std::vector<std::string>& eventValue) {
    const auto* config = VeskGames::Tracking::detail::RemoteConfig();
    const TrackIoConfig* section = config ? config->getTrackIoConfig() : nullptr;
    if (!section && (eventId != EventId::init || !TrackOpen())) return;
    if (section) {
        TrackOpen(section->getOpenVeskReYunTracker());
        TrackUrl(section->getVeskReYunTrackerUrl());
    }
    if (!TrackOpen()) return;
    if (!isInit) {
        FillUserInfo();
        if (severUrl.empty()) severUrl = TrackUrl();
        isInit = true;
    }
    std::string url = severUrl + "/track/event/" + "?" + engine::Format("{0}={1}", "eventId", int(eventId));
    std::string shown = url;
    if (eventValue.size() % 2 != 0) {
        engine::Log::Error(std::string("热云追踪参数长度必须是偶数!") + EventIdName(eventId));
    } else {
        for (const auto& [key, value] : allUserInfo) {
            const std::string pair = "&" + key + "=" + UrlEncode(value);
            url += pair;
            shown += IsIdentifier(key) ? "&" + key + "=<hidden>" : pair;
        }
        for (size_t i = 0; i + 1 < eventValue.size(); i += 2) {
            const std::string pair = "&" + eventValue[i] + "=" + UrlEncode(eventValue[i + 1]);
            url += pair;
            shown += IsIdentifier(eventValue[i]) ? "&" + eventValue[i] + "=<hidden>" : pair;
        }
    }
    engine::Log::Info("##########" + shown);
    lastUrl_ = url;
    engine::net::Http::Send(engine::net::Request::Get(url).Timeout(5000), nullptr, [](engine::net::Response) {});
}
