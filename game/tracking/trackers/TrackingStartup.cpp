/*
 * Passes the app configuration and a table of callbacks to the tracking manager, then starts the
 * trackers and the error reporter one after another. OnLoad builds both structures fresh and hands
 * them over in one call. The callbacks are how the manager reaches concrete trackers, which it
 * sees only as functions in TrackingLinks.
 */
#include "game/tracking/trackers/TrackingStartup.h"

#include "game/config/AppConfig.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/AdjustDataTracker.h"
#include "game/tracking/trackers/ErrorReport.h"
#include "game/tracking/trackers/ThinkingDataTracker.h"
#include "game/tracking/trackers/UmengDataTracker.h"
#include "game/tracking/trackers/VeskDataTracker.h"
#include "game/tracking/trackers/VeskReYunTracker.h"

namespace VeskGames::Tracking {

using VeskGames::BuildTools::Config::AppConfig;

namespace {

// Without an app configuration the result is a default TrackingAppConfig. talkingDataKey comes
// from the localized configuration and keeps its default when there is none; the other fields come
// from the app configuration itself.
TrackingAppConfig ManagerConfig() {
    TrackingAppConfig c;
    AppConfig* app = AppConfig::Instance();
    if (!app) return c;
    if (const auto* localized = app->GetLocalizedConfig()) c.talkingDataKey = localized->talkingDataKey;
    c.channelID = app->GetChannelID();
    c.appFlyersKey = app->appFlyersKey;
    c.applicationID = app->applicationID;
    c.umengKey = app->umengKey;
    c.RangersAppLogId = app->RangersAppLogId;
    c.trackingIOManualInit = app->trackingIOManualInit;
    c.trackingIOKey = app->trackingIOKey;
    return c;
}

// The lambdas capture nothing and look up their tracker when called, so building the table touches
// no tracker instance.
TrackingLinks Links() {
    TrackingLinks links;
    links.trackBase = &VeskDataTracker::trackBase;
    links.umengInit = [] { UmengDataTracker::Instance()->init(""); };
    links.trackingIOInit = [](const std::string& appKey, const std::string& channelId) {
        VeskReYunTracker::Instance()->init(appKey, channelId);
    };
    links.trackingIORegister = [](const std::string& account) { VeskReYunTracker::Instance()->register_(account); };
    links.trackingIOLogin = [](const std::string& account) { VeskReYunTracker::Instance()->login(account); };
    // Part of the configuration's track-server table, the shared table or
    // marked "#T#": the mirror's custom event.
    links.trackingIOEvent = [](const std::string& eventName) {
        AppConfig* app = AppConfig::Instance();
        // Without an app configuration, or without a mapped name, the event is not forwarded.
        if (!app) return;
        if (auto name = app->GetTrackingIOEvent(eventName)) VeskReYunTracker::Instance()->setEvent(*name);
    };
    return links;
}

}  // namespace

void TrackingStartup::OnLoad() {
    DataTrackingManager::Instance()->OnLoad(ManagerConfig(), Links());
    VeskDataTracker::OnLoad();
    AdjustDataTracker::OnLoad();
    ThinkingDataTracker::OnLoad();
    VeskGames::Net::ErrorReport::OnLoad();
}

}  // namespace VeskGames::Tracking
