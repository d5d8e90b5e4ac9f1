/*
 * Passes each tracked event on to the registered trackers, TalkingData, AppsFlyer and the
 * trackingIO hook. OnLoad comes first: it stores the config and links and starts the SDKs that
 * have a key; until then Start and trackingIOManualInit do nothing. Game code calls trackEvent,
 * the host sends JSON to NativeTrackEvent or IOSNativeTrackEvent, and all three end in Track.
 * Calls to trackers go through ForEachTracker, which shares _dataTrackers, iterating_ and
 * unregistered_ with UnregisterTracker so that the list can change while it is being walked.
 */
#include "game/tracking/DataTrackingManager.h"

#include <exception>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/host/MessageRegistry.h"
#include "engine/sdk/AppsFlyer.h"
#include "engine/sdk/TalkingData.h"
#include "game/frame/GameUtils.h"
#include "game/frame/TypeName.h"
#include "game/tracking/RangersAppLogPlugin.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Tracking.DataTrackingManager", VeskGames::Tracking::DataTrackingManager);
ENGINE_REGISTER_MESSAGE(VeskGames::Tracking::DataTrackingManager, NativeTrackEvent);
ENGINE_REGISTER_MESSAGE(VeskGames::Tracking::DataTrackingManager, IOSNativeTrackEvent);
namespace {
// The host calls it without an argument.
const bool kManualInit = engine::host::MessageRegistry::Add<VeskGames::Tracking::DataTrackingManager>(
    "trackingIOManualInit", [](VeskGames::Tracking::DataTrackingManager& m, const std::string&) {
        m.trackingIOManualInit();
    });
}  // namespace

namespace VeskGames::Tracking {

using engine::sdk::AppsFlyer;
using engine::sdk::TalkingData;
using Json = nlohmann::json;
using VeskGames::Utils::GameUtils;

namespace {

// A host event as the host sent it: parameters with their null values
// apart, so the trackers and TalkingData can each get their form.
struct HostEvent {
    std::string eventName;
    TrackParameters parameters;
    TrackParameters atadInfoParameters;
    // Keys alone: TrackParameters holds strings and has no way to say null.
    std::vector<std::string> nullParameters;
};

// Parses `text` as one JSON object; fails on a repeated key at any depth,
// on nesting deeper than 64 and on anything that is not JSON.
bool ParseHostJson(const std::string& text, Json& out, std::string& why) {
    // One key set for each object still open, innermost last. {"a":{"a":1}} passes since the two
    // sets differ; {"a":1,"a":2} fails, where the parser by itself would silently keep one value.
    std::vector<std::unordered_set<std::string>> keys;
    bool duplicate = false, tooDeep = false;
    out = Json::parse(
        text,
        [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (depth > 64) tooDeep = true;
            switch (event) {
                case Json::parse_event_t::object_start: keys.emplace_back(); break;
                case Json::parse_event_t::object_end:
                    if (!keys.empty()) keys.pop_back();
                    break;
                case Json::parse_event_t::key:
                    if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) duplicate = true;
                    break;
                default: break;
            }
            return !tooDeep;
        },
        false);
    if (duplicate) why = "a repeated key";
    else if (tooDeep) why = "nested too deep";
    else if (out.is_discarded()) why = "not JSON";
    else if (!out.is_object()) why = "not a JSON object";
    else return true;
    return false;
}

// Strings as they are, numbers in their decimal text, anything else as its
// JSON text; false for null.
bool ValueText(const Json& v, std::string& out) {
    if (v.is_null()) return false;
    // The number 3 becomes "3", an object becomes compact JSON on one line. With the replace
    // handler dump does not throw on bad UTF-8.
    out = v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return true;
}

// Fills `into` from the object `from` (anything else gives nothing).
void ReadParameters(const Json* from, TrackParameters& into, std::vector<std::string>* nulls) {
    if (!from || !from->is_object()) return;
    for (auto it = from->begin(); it != from->end(); ++it) {
        std::string text;
        // A null is noted by key for Track; without a `nulls` list it is dropped.
        if (!ValueText(it.value(), text)) {
            if (nulls) nulls->push_back(it.key());
            continue;
        }
        // Measured after ValueText, so a nested object counts with its whole JSON text; just this
        // key is lost and the rest go on.
        if (text.size() > DataTrackingManager::kMaxHostValueBytes) {
            engine::Log::Warning(engine::Concat("host event: the value of \"", it.key(), "\" has ", text.size(),
                                                " bytes; left out"));
            continue;
        }
        into[it.key()] = std::move(text);
    }
}

// The result points into `object` and is valid only as long as that lives unchanged; null when the
// key is absent.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The host's JSON object and its "eventName"; null when there is nothing to
// track (empty text, no name) or after `errorLine` for broken text.
Json ReadHostEvent(const std::string& jsonData, const char* errorLine, std::string& eventName) {
    if (jsonData.empty()) return nullptr;
    if (jsonData.size() > DataTrackingManager::kMaxHostJsonBytes) {
        engine::Log::Warning(engine::Concat(errorLine, ": ", jsonData.size(), " bytes"));
        return nullptr;
    }
    Json root;
    std::string why;
    if (!ParseHostJson(jsonData, root, why)) {
        engine::Log::Warning(engine::Concat(errorLine, ": ", why));
        return nullptr;
    }
    const Json* name = Member(root, "eventName");
    // A missing or null name ends quietly; a number is accepted as its text, so 7 gives "7".
    if (!name || !ValueText(*name, eventName)) return nullptr;
    return root;
}

}  // namespace

void DataTrackingManager::OnLoad(TrackingAppConfig config, TrackingLinks links) {
    appConfig = std::move(config);
    links_ = std::move(links);
    // `config` has been moved from, so the rest reads the stored copy.
    const TrackingAppConfig& c = *appConfig;
    if (!c.talkingDataKey.empty()) {
        TalkingData::SetLogEnabled(true);
        TalkingData::SessionStarted(c.talkingDataKey, c.channelID);
        TalkingData::SetExceptionReportEnabled(true);
    }
    if (links_.trackBase) links_.trackBase("Base_StartGame", nullptr);
    if (!c.appFlyersKey.empty()) InitAppsFlyer(c.appFlyersKey);
    if (!c.umengKey.empty()) {
        engine::Log::Info("Init Umeng DataTracking");
        if (links_.umengInit) links_.umengInit();
    }
    if (!c.RangersAppLogId.empty()) {
        // A failure here is logged and OnLoad still returns normally, with the trackers started
        // above left running.
        try {
            RangersAppLogPlugin::Init(c.RangersAppLogId, "default");
            RangersAppLogPlugin::SetLogEnabled(true);
            RangersAppLogPlugin::SetEnablePlay(true);
        } catch (const std::exception& e) {
            engine::Log::Error(engine::Concat("RangersAppLog: ", e.what()));
        }
    }
}

void DataTrackingManager::InitAppsFlyer(const std::string& appFlyersKey) {
    // Also the switch for AppsFlyer in Track, which sends to it only while this key is not empty.
    _appFlyersKey = appFlyersKey;
    AppsFlyer::setAppsFlyerKey(appFlyersKey);
    AppsFlyer::setAppID(appConfig ? appConfig->applicationID : "");
    AppsFlyer::init(appFlyersKey, "AppsFlyerTrackerCallbacks");
}

void DataTrackingManager::Start() {
    // Reported once the app has started the trackers (always so in the app).
    if (!appConfig) return;
    const TrackParameters screen{{"ScreenWidth", engine::ToString(engine::Screen::width)},
                                 {"ScreenHeight", engine::ToString(engine::Screen::height)}};
    trackEvent("EnterGame", &screen, nullptr);
}

void DataTrackingManager::OnDestroy() {
    if (TalkingData::IsSessionStarted()) TalkingData::SessionStoped();
    if (appConfig) engine::Log::Info("onDestroy");
}

void DataTrackingManager::OnApplicationFocus(bool focus) {
    if (links_.trackBase) links_.trackBase(focus ? "Base_Reception" : "Base_Backstage", nullptr);
}

void DataTrackingManager::RegisterTracker(std::shared_ptr<DataTracker> dataTracker) {
    if (!dataTracker) return;
    // The object's own class, not DataTracker, so there is at most one live tracker of each class.
    const std::type_index type(typeid(*dataTracker));
    for (auto& [t, tracker] : _dataTrackers) {
        // A slot emptied during a walk does not count, so a class can be registered anew before
        // the slot is removed.
        if (t == type && tracker) {
            engine::Log::Error(engine::Concat("Tracker [", frame::ShortTypeName(typeid(*dataTracker)),
                                              "] has been registered!"));
            return;
        }
    }
    _dataTrackers.emplace_back(type, std::move(dataTracker));
}

void DataTrackingManager::UnregisterTracker(const DataTracker* dataTracker) {
    for (auto& [t, tracker] : _dataTrackers)
        if (tracker.get() == dataTracker) {
            // The slot is emptied, not erased: during a walk, erasing would shift later trackers
            // and the index loop would miss one. With A, B, C and B removed while A is called, C
            // stays at index 2.
            tracker.reset();
            unregistered_ = true;
        }
    if (iterating_ == 0 && unregistered_) {
        std::erase_if(_dataTrackers, [](const auto& p) { return !p.second; });
        unregistered_ = false;
    }
}

// Calls each live tracker in the order of registration. A tracker may track, register or
// unregister from inside its call; iterating_ counts the nested walks, and the size is read anew
// each round, so one registered midway is reached too.
template <class F>
void DataTrackingManager::ForEachTracker(const char* what, F&& call) {
    ++iterating_;
    // By index: a tracker may register another while it is called.
    for (size_t i = 0; i < _dataTrackers.size(); ++i) {
        // The copy keeps the tracker alive if it unregisters itself in the call, and stays good if
        // the list is reallocated.
        std::shared_ptr<DataTracker> tracker = _dataTrackers[i].second;
        if (!tracker) continue;
        try {
            call(*tracker);
        } catch (const std::exception& e) {
            engine::Log::Error(engine::Concat(what, " [", frame::ShortTypeName(typeid(*tracker)), "]: ", e.what()));
        }
    }
    // Of nested walks the outermost removes the empty slots; an inner one would shift the indexes
    // of the walks around it.
    if (--iterating_ == 0 && unregistered_) {
        std::erase_if(_dataTrackers, [](const auto& p) { return !p.second; });
        unregistered_ = false;
    }
}

void DataTrackingManager::trackEvent(const std::string& eventName, const TrackParameters* parameters,
                                     const TrackParameters* atadInfoParameters) {
    Track(eventName, parameters, atadInfoParameters, nullptr);
}

// The meeting point of game and host events. `parameters` being null and being empty differ: null
// sends TalkingData the bare name, an empty map still sends the label. An exception after the
// tracker calls is logged and ends the event there, so the services further down do not get it.
void DataTrackingManager::Track(const std::string& eventName, const TrackParameters* parameters,
                                const TrackParameters* atadInfoParameters,
                                const std::vector<std::string>* nullParameters) {
    try {
        const std::string json = parameters ? GameUtils::DictionaryToJson(*parameters) : "";
        engine::Log::Info(engine::Concat("+++++++++++++++++++++trackEvent:", eventName, ", jsonParams:", json));
        const std::string label = GameUtils::GetUserLabel();
        ForEachTracker("trackEvent", [&](DataTracker& t) {
            t.trackEvent(eventName, label, parameters, atadInfoParameters);
        });
        if (parameters) {
            if (nullParameters && !nullParameters->empty()) {
                // TalkingData takes no nulls: they go as "".
                TrackParameters copy = *parameters;
                // {"a":"1","b":null} reaches the trackers as a alone, and TalkingData as a = "1"
                // and b = "".
                for (const std::string& key : *nullParameters) copy.emplace(key, "");
                TalkingData::TrackEventWithLabel(eventName, label, copy);
            } else {
                TalkingData::TrackEventWithLabel(eventName, label, *parameters);
            }
        } else {
            TalkingData::TrackEvent(eventName);
        }
        if (!_appFlyersKey.empty()) AppsFlyer::trackRichEvent(eventName, parameters);
        if (links_.trackingIOEvent) links_.trackingIOEvent(eventName);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Concat("trackEvent ", eventName, ": ", e.what()));
    }
}

void DataTrackingManager::userSet(const TrackParameters& parameters) {
    const std::string json = GameUtils::DictionaryToJson(parameters);
    engine::Log::Info("+++++++++++++++++++++userSet, jsonParams:" + json);
    ForEachTracker("userSet", [&](DataTracker& t) { t.userSet(json); });
}

void DataTrackingManager::login() {
    ForEachTracker("login", [&](DataTracker& t) {
        engine::Log::Info("+++++++++++++++++++++login");
        t.login();
    });
}

void DataTrackingManager::trackLevel(const std::string& type, const std::string& level) {
    ForEachTracker("trackLevel", [&](DataTracker& t) { t.trackLevel(type, level); });
}

// Goes just to the trackingIO hook; the registered trackers hear of a login through login().
void DataTrackingManager::trackingLogin() {
    const std::string account = GameUtils::GetAccount();
    engine::Log::Info("tracking login:" + account);
    if (links_.trackingIOLogin) links_.trackingIOLogin(account);
}

void DataTrackingManager::trackingRegister() {
    const std::string account = GameUtils::GetAccount();
    engine::Log::Info("tracking Register:" + account);
    if (links_.trackingIORegister) links_.trackingIORegister(account);
}

void DataTrackingManager::trackingIOManualInit() {
    // Does nothing unless OnLoad has run and the config asks for a manual start.
    if (!appConfig || !appConfig->trackingIOManualInit) return;
    engine::Log::Info("TrackingIO manual init!");
    if (links_.trackingIOInit) links_.trackingIOInit(appConfig->trackingIOKey, appConfig->channelID);
}

void DataTrackingManager::NativeTrackEvent(const std::string& jsonData) {
    HostEvent event;
    const Json root = ReadHostEvent(jsonData, "JavaTrackEvent Error", event.eventName);
    if (root.is_null()) return;
    ReadParameters(Member(root, "parameters"), event.parameters, &event.nullParameters);
    // No list of nulls here, as Track does not send the second map to TalkingData.
    ReadParameters(Member(root, "atadInfoParameters"), event.atadInfoParameters, nullptr);
    Track(event.eventName, &event.parameters, &event.atadInfoParameters, &event.nullParameters);
}

// Takes two members and not whole maps: an object in callbackInfo travels as one string of JSON
// text. A null or absent member is just left out, so Track gets no list of nulls.
void DataTrackingManager::IOSNativeTrackEvent(const std::string& jsonData) {
    HostEvent event;
    const Json root = ReadHostEvent(jsonData, "IOSrackEvent Error", event.eventName);
    if (root.is_null()) return;
    std::string text;
    if (const Json* position = Member(root, "position"); position && ValueText(*position, text))
        event.parameters["position"] = text;
    if (const Json* info = Member(root, "callbackInfo"); info && ValueText(*info, text))
        event.atadInfoParameters["callbackInfo"] = text;
    Track(event.eventName, &event.parameters, &event.atadInfoParameters, nullptr);
}

}  // namespace VeskGames::Tracking
