/*
 * Records game events in an encrypted file on the device and posts them in batches to the report
 * server. OnLoad sets the paths and device description, then Update decides once, by a random
 * draw, whether this run tracks at all. track appends one record per event; FixedUpdate and loss
 * of focus call trackBatchTrack, which sends nothing until a login has succeeded. The login answer
 * sets the interval, the pool size and the event table, and its cached copy stands in after
 * failures. State is shared through the class statics and S().
 */
#include "game/tracking/trackers/VeskDataTracker.h"

#include <algorithm>
#include <exception>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/files/Files.h"
#include "engine/host/SystemInfo.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/config/AppConfig.h"
#include "game/config/JsonTextUtil.h"
#include "game/frame/GameUtils.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/DataTrackingManager.h"
#include "game/tracking/trackers/detail/TrackerSupport.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Tracking.VeskDataTracker", VeskGames::Tracking::VeskDataTracker);

namespace VeskGames::Tracking {

using engine::host::AndroidJavaClass;
using engine::host::AndroidJavaObject;
using engine::PlayerPrefs;
using Json = nlohmann::json;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Utils::GameUtils;
using VeskGames::Utils::JsonTextUtil;

namespace {

// 4 x 1,048,576 = 4,194,304 bytes, the limit set on the answer to a login and to a batch alike.
constexpr size_t kMaxAnswerBytes = size_t(4) << 20;

// What the statics of the class do not show: the transfers in flight and the
// login's backoff.
struct State {
    detail::EventBatchFiles files;
    bool uploading = false;
    bool loggingIn = false;
    // Failures in a row: OnLoginFailed raises it, an accepted login answer sets it back to 0.
    int loginFailures = 0;
    double nextLoginAt = 0;  // realtime since start-up
    // Keeps the missing server address to one warning, although Upload meets it at every attempt.
    bool warnedNoServer = false;
    std::mt19937_64 random{std::random_device{}()};
};
// Created at first use, so it does not depend on the order of static initialisation, and not
// deleted, so code running at exit can still reach it.
State& S() {
    static State* s = new State();
    return *s;
}

// Puts the statics and the transfer state back to their starting values. A new static or State
// field that must not carry over needs a line here; the random generator is left as it is, since
// its position does not matter.
const bool resetHook = engine::Engine::AddResetHook([] {
    VeskDataTracker::IsRegister = false;
    VeskDataTracker::IsTrackInit = false;
    VeskDataTracker::shouldTrack = false;
    VeskDataTracker::loginSuccess = false;
    VeskDataTracker::allUserInfo.clear();
    VeskDataTracker::EventBatchPath.clear();
    VeskDataTracker::EventBatchConfigPath.clear();
    VeskDataTracker::timeNextSendSync = 0;
    VeskDataTracker::intervalTime = 30;
    VeskDataTracker::poolSize = 30;
    VeskDataTracker::curSize = 0;
    VeskDataTracker::dynamicEventKeys.reset();
    VeskDataTracker::loginRetryCount = 0;
    VeskDataTracker::AHPluginClass.reset();
    VeskDataTracker::AHPlugin = AndroidJavaObject();
    State& s = S();
    s.files = detail::EventBatchFiles();
    s.uploading = s.loggingIn = s.warnedNoServer = false;
    s.loginFailures = 0;
    s.nextLoginAt = 0;
});

// Answers and stored records come from outside: parsed without error lines
// (a bad one is the sender's fault, not the game's), wrong members warned.
template <class T>
bool ParseQuietly(std::string_view text, T& out, std::string_view name, std::string& why) {
    // The false argument turns exceptions off: malformed text gives a discarded value, which the
    // next check turns into a reason for the caller to log.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    if (!engine::json::FromJson(j, out, name)) {
        why = "not a " + std::string(name);
        return false;
    }
    return true;
}

// A string is taken without its quotes, other values as their JSON text: "abc" gives abc, 12 gives
// 12, true gives true.
std::string Text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// A missing key reads as "", and find is used so that asking does not insert an entry into the
// shared map.
std::string Info(const char* key) {
    auto it = VeskDataTracker::allUserInfo.find(key);
    return it == VeskDataTracker::allUserInfo.end() ? std::string() : it->second;
}

// A host read that may fail: "" after the failure's line.
template <class F>
std::string HostValue(const char* what, F read) {
    try {
        return read();
    } catch (const std::exception& e) {
        engine::Log::Warning(engine::Concat("VeskDataTracker: ", what, ": ", e.what()));
        return "";
    }
}

// Called from OnLoad only, so the entries are a snapshot of load time: the network state and
// currentTimeMillis do not follow later changes.
void FillUserInfo() {
    auto& info = VeskDataTracker::allUserInfo;
    info.clear();
    AppConfig* app = AppConfig::Instance();
    info["device"] = "android";
    info["deviceModel"] = engine::host::SystemInfo::deviceModel;
    info["operatingSystem"] = engine::host::SystemInfo::operatingSystem;
    // The configured version wins; the host's own version is used when there is no configuration
    // or its version is empty.
    info["version"] = app && !app->version.empty() ? app->version : engine::host::SystemInfo::appVersion;
    info["deviceIdfa"] = HostValue("deviceIdfa", [] { return VeskGames::Utils::DeviceUtils::getDeviceIdfa(); });
    info["internet"] = detail::InternetReachability();
    info["currentTimeMillis"] = engine::ToString(GameUtils::CurrentTimeMillis());
    info["gamePackage"] = engine::Application::identifier;
    info["deviceUDID"] = VeskGames::Utils::DeviceUtils::getDeviceUDID();
    info["channel"] = app ? app->channelID : "";
    info["AndroidID"] = VeskGames::Utils::GamePlugin::GetAndroidID();
    info["IMEI"] = VeskGames::Utils::GamePlugin::GetIMEI();
    info["OAID"] = VeskGames::Utils::GamePlugin::GetOAID();
}

// Keeps a server value within low and high and warns when it had to change it: a poolSize of 0
// becomes 1, since the lower bound passed for it is 1.
int Clamp(const char* field, int value, int low, int high) {
    const int v = std::clamp(value, low, high);
    if (v != value)
        engine::Log::Warning(engine::Concat("VeskDataTracker: ", field, " ", value, " is out of range; ", v, " is used"));
    return v;
}

// Adds the rows to the table by name, a later row replacing an earlier one of the same name. No
// list leaves the table untouched, and rows absent from the list stay.
void MergeEventKeys(const std::optional<std::vector<EventKey>>& list) {
    if (!list) return;
    if (!VeskDataTracker::dynamicEventKeys) VeskDataTracker::dynamicEventKeys.emplace();
    auto& table = *VeskDataTracker::dynamicEventKeys;
    size_t refused = 0;
    for (const EventKey& row : *list) {
        if (row.name.empty()) continue;
        // The limit applies to new names only, so a full table still accepts changes to the events
        // it already holds.
        if (table.size() >= VeskDataTracker::kMaxEventKeys && !table.count(row.name)) {
            ++refused;
            continue;
        }
        table[row.name] = row;
    }
    if (refused)
        engine::Log::Warning(engine::Concat("VeskDataTracker: the event table holds ", VeskDataTracker::kMaxEventKeys,
                                            " rows; ", refused, " more left out"));
}

// Used for a fresh login answer and for the cached one alike, so values read from the file pass
// the same limits as those from the server.
void Apply(const ConfigAuthData& answer) {
    VeskDataTracker::intervalTime = Clamp("intervalTime", answer.intervalTime, VeskDataTracker::kMinIntervalTime,
                                          VeskDataTracker::kMaxIntervalTime);
    VeskDataTracker::poolSize = Clamp("poolSize", answer.poolSize, 1, VeskDataTracker::kMaxPoolSize);
    VeskDataTracker::loginRetryCount = answer.loginRetryCount;
    MergeEventKeys(answer.data);
}

bool AdShowing() {
    // Asked first, so that a missing ad manager simply counts as no ad showing.
    if (!ad::AdManager::IsInstantiated()) return false;
    ad::AdManager* m = ad::AdManager::Instance();
    return m->isShowReward || m->isShowInterstitial;
}

// The record's JSON, within kMaxRecordBytes: the largest values go first.
std::string RecordText(BatchTrackData& record) {
    std::string text = engine::json::Serialize(record);
    // Drops one parameter per round and serializes again, because escaping makes the final size
    // hard to foresee. With values of 10, 500 and 40 bytes the 500 goes first. The loop ends when
    // the text fits or no parameter is left, so an event name alone is not shortened.
    while (text.size() > VeskDataTracker::kMaxRecordBytes && !record.extendParams.empty()) {
        auto largest = std::max_element(record.extendParams.begin(), record.extendParams.end(),
                                        [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        engine::Log::Warning(engine::Concat("VeskDataTracker: ", record.eventName, ": the parameter \"", largest->first,
                                            "\" makes the record too large; left out"));
        record.extendParams.erase(largest);
        text = engine::json::Serialize(record);
    }
    return text;
}

// Returns the text quoted and escaped, ready to be placed in hand-built JSON. Invalid UTF-8 is
// replaced, where the default setting of dump would throw and lose the whole batch.
std::string JsonString(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// --- Start-up and sampling ---

void VeskDataTracker::AwakeValidly() { IsRegister = true; }

void VeskDataTracker::OnLoad() {
    VeskDataTracker* tracker = Instance();
    if (!tracker) return;
    AppConfig* app = AppConfig::Instance();
    tracker->severUrl = app ? app->reportServerUrl : "";
    const std::string folder = engine::Application::persistentDataPath + "/";
    EventBatchPath = folder + "eventBatch.json";
    EventBatchConfigPath = folder + "eventBatchConfig.json";
    // The files object works on the same path that track appends to. Until this line its path is
    // empty, and trackBatchTrack stops at that check.
    S().files = detail::EventBatchFiles(EventBatchPath);
    S().files.Recover();
    FillUserInfo();
    // The component is the tracker; the scene owns it.
    DataTrackingManager::Instance()->RegisterTracker(
        std::shared_ptr<DataTracker>(std::shared_ptr<void>(), static_cast<DataTracker*>(tracker)));
    // No login has succeeded yet at a normal start, so this mainly sets the timer: the first timed
    // attempt comes one interval later.
    trackBatchTrack(false);
}

// OnLoad registers a shared_ptr without ownership, which does not keep this component alive. The
// manager must therefore forget the pointer before the component goes.
void VeskDataTracker::OnDestroy() {
    if (DataTrackingManager::IsInstantiated()) DataTrackingManager::Instance()->UnregisterTracker(this);
}

// Tries again each frame until the remote configuration is there and allows tracking, then decides
// once. Until then shouldTrack is false, and track drops events rather than holding them.
void VeskDataTracker::Update() {
    if (IsTrackInit) return;
    const auto* config = detail::RemoteConfig();
    if (!config || !config->shouldOpenDataTracker()) return;
    IsTrackInit = true;
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(S().random);
    // r lies in [0, 1), so a probability of 1 always tracks. With 0.25, a draw of 0.1 tracks and a
    // draw of 0.6 does not.
    shouldTrack = config->shouldOpenDataTrackerProbability() >= r;
    engine::Log::Info(std::string("VeskDataTracker: Init==") + (shouldTrack ? "True" : "False"));
    if (!shouldTrack) return;
    // A plugin failure is only logged; recording goes on without it.
    try {
        AHPluginClass.emplace(AHPluginClassName);
        AHPlugin = AHPluginClass->CallStatic<AndroidJavaObject>("getInstance");
        AHPlugin.Call("init");
        engine::Log::Info("VeskDataTracker: AHPlugin init");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("VeskDataTracker:AHPlugin Error") + e.what());
    }
    // Has to follow the assignment of shouldTrack, or track would drop it.
    track("VeskDataTracker:Init", nullptr, &allUserInfo, nullptr);
}

// --- Recording ---

void VeskDataTracker::trackEvent(const std::string& eventName, const std::string&, const TrackParameters* parameters,
                                 const TrackParameters* adparameters) {
    const auto* config = detail::RemoteConfig();
    if (config && config->shouldOpenDataTracker()) track(eventName, parameters, &allUserInfo, adparameters);
}

void VeskDataTracker::login() { Login(); }

// Has its own switch in the remote configuration, apart from the one trackEvent checks, but still
// ends in track and so in the same sampling decision.
void VeskDataTracker::trackBase(const std::string& eventName, const TrackParameters* parameters) {
    const auto* config = detail::RemoteConfig();
    if (config && config->shouldOpenDataTrackerBase()) track(eventName, parameters, &allUserInfo, nullptr);
}

// Builds one record and appends it to the batch file; nothing is sent here. The device map
// argument is unused, because BuildBatch writes the device members once per batch. Errors in the
// optional ad parameters are logged and the record is still written without them.
void VeskDataTracker::track(const std::string& eventName, const TrackParameters* parameters,
                            const std::map<std::string, std::string>*, const TrackParameters* atadInfoParameters) {
    if (!IsRegister || !shouldTrack) return;
    BatchTrackData record;
    record.eventName = eventName;
    if (dynamicEventKeys) {
        auto row = dynamicEventKeys->find(eventName);
        if (row != dynamicEventKeys->end()) {
            // The server's table can silence an event (off not 0) or shorten its name to a number:
            // a row with id 105 records "105", while id 0 keeps the name. Events without a row go
            // out unchanged.
            if (row->second.off != 0) return;
            if (row->second.id != 0) record.eventName = engine::ToString(row->second.id);
        }
    }
    if (parameters) record.extendParams = *parameters;
    auto& params = record.extendParams;
    const auto* config = detail::RemoteConfig();

    // Adds ad details from the JSON text under AtadInfoKey, the default keys first, then those the
    // remote configuration lists. copy skips keys that are already present, so the caller's own
    // parameters win, and a key named in both lists is copied once.
    if (atadInfoParameters && config && config->getShowAtadInfoParameters()) {
        auto info = atadInfoParameters->find(AtadInfoKey);
        if (info != atadInfoParameters->end()) {
            try {
                const Json object = Json::parse(info->second);
                if (!object.is_object()) throw std::runtime_error(AtadInfoKey + " is not a JSON object");
                auto copy = [&](const std::string& key) {
                    auto v = object.find(key);
                    if (v != object.end() && !v->is_null() && !params.count(key)) params[key] = Text(*v);
                };
                for (const std::string& key : defaultAtadInfoParameters) copy(key);
                if (const auto* more = config->getAtadInfoParameters())
                    for (const std::string& key : *more) copy(key);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("VeskDataTracker Error:") + e.what());
            }
        }
    }

    // Compares the name the caller gave, not record.eventName, which may have become a number
    // above.
    if (eventName == "Uparpu_RewardedVideo_Show" || eventName == "Uparpu_Interstitial_Show") {
        try {
            // Thrown only to reach the catch below: the missing configuration is logged and the
            // event is recorded without the extra parameters.
            if (!config) throw std::runtime_error("the remote configuration is not loaded");
            if (config->shouldOpenAH()) {
                const std::string text = AHPlugin.Call<std::string>("getAHParams");
                if (!text.empty()) {
                    engine::Log::Info("VeskDataTracker: ahParameters:" + text);
                    const Json object = Json::parse(text);
                    if (!object.is_object()) throw std::runtime_error("getAHParams is not a JSON object");
                    TrackParameters extras;
                    // The extras are collected apart and merged after the loop, and keys the
                    // record already has keep their value.
                    for (auto it = object.begin(); it != object.end(); ++it)
                        if (!params.count(it.key())) extras[it.key()] = Text(it.value());
                    params.merge(extras);
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VeskDataTracker:AHPlugin Error") + e.what());
        }
    }

    // The time of recording, not of sending, as a record may wait in the file across several runs.
    // BuildBatch refuses records whose time is not above 0.
    record.clientTime = GameUtils::CurrentTimeMillis();
    const std::string text = RecordText(record);
    // Counts towards poolSize, so that a burst of events is sent before the timer runs out.
    ++curSize;
    JsonTextUtil::Add(EventBatchPath, text);
    engine::Log::Info(engine::Concat("VeskDataTracker: eventId:", eventName, ", params:", text));
}

// --- Uploads ---

detail::EventBatchFiles& VeskDataTracker::BatchFiles() { return S().files; }
bool VeskDataTracker::UploadInFlight() { return S().uploading; }
bool VeskDataTracker::LoginInFlight() { return S().loggingIn; }

// Two triggers: the interval has passed, or enough records have gathered. With the starting values
// of 30 and 30, the 30th record asks for an upload even if the interval has just begun.
void VeskDataTracker::FixedUpdate() {
    if (!IsRegister || !shouldTrack) return;
    if (timeNextSendSync < engine::Time::time || curSize >= poolSize) trackBatchTrack(true);
}

void VeskDataTracker::OnApplicationFocus(bool focus) {
    // Focus changes while a rewarded or interstitial ad is showing are not treated as the player
    // leaving or coming back.
    if (AdShowing()) return;
    if (focus) {
        engine::Log::Info("=======前台=======");
        return;
    }
    engine::Log::Info("=======后台=======");
    // Sends what is waiting as the game goes to the background, but with false, so it starts no
    // login.
    trackBatchTrack(false);
}

// Sends at most one batch, and only after a login, with no other batch in flight. _isReLogin
// allows it to start a login when none has succeeded. Once Take has returned records, each path
// here and in Upload must end in Confirm, MergeBack or SetAside, which settle what becomes of
// them.
void VeskDataTracker::trackBatchTrack(bool _isReLogin) {
    // Set before the early returns, so an attempt that sends nothing also waits a full interval:
    // at time 100 with an interval of 30, the next timed one comes after 130.
    timeNextSendSync = engine::Time::time + intervalTime;
    if (!IsInstantiated()) return;
    VeskDataTracker* tracker = Instance();
    // The login answer arrives in a callback, so the check below usually still fails in this call
    // and the records go with a later one.
    if (_isReLogin && !loginSuccess) tracker->Login();
    if (!loginSuccess || S().uploading || S().files.batchPath().empty()) return;
    // Without the record key no record reads: they wait, rather than go as unreadable.
    if (!S().files.HasRecords() || JsonTextUtil::Key().empty()) return;
    const std::vector<std::string> lines = S().files.Take(kMaxBatchRecords, kMaxBatchBytes);
    if (lines.empty()) return;
    std::string logText;
    std::string body = BuildBatch(lines, logText);
    if (body.empty()) {
        engine::Log::Warning("VeskDataTracker: no record of the batch could be read; it is dropped");
        S().files.Confirm();
        return;
    }
    engine::Log::Info("VeskDataTracker: eventId:batchTrackData, params:" + logText);
    // Records written while this batch is under way count towards the next one.
    curSize = 0;
    tracker->Upload(Kind::Batch, std::move(body));
}

// Decrypts and checks each line, then joins the good records into one JSON body; "" means there
// was none, or no key. logText receives the same text with the device id hidden. Unreadable lines
// are skipped with a warning, so one bad record does not hold back the rest.
std::string VeskDataTracker::BuildBatch(const std::vector<std::string>& lines, std::string& logText) {
    const std::string key = JsonTextUtil::Key();
    if (key.empty()) return "";
    std::string records;
    records.reserve(lines.size() * 200);
    size_t good = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string> json = JsonTextUtil::DecryptNew(lines[i], key);
        BatchTrackData record;
        std::string why = "not Base64 of the record key";
        const bool read = json && ParseQuietly(*json, record, "BatchTrackData", why);
        if (read && (record.eventName.empty() || record.clientTime <= 0)) why = "no event name or time";
        if (!read || record.eventName.empty() || record.clientTime <= 0) {
            engine::Log::Warning(engine::Concat("VeskDataTracker: record ", i + 1, " of the batch is unreadable (",
                                                why, "); skipped"));
            continue;
        }
        // Counts good records, not lines, so a skipped line leaves no stray comma: with the second
        // of three unreadable, the result is first,third.
        if (good++) records += ',';
        records += engine::json::Serialize(record);
    }
    if (!good) return "";
    // Members in TrackData's order; the log shows no device id.
    auto head = [](const std::string& deviceUDID) {
        return engine::Concat("{\"version\":", JsonString(Info("version")),
                              ",\"gamePackage\":", JsonString(Info("gamePackage")), ",\"deviceUDID\":", deviceUDID,
                              ",\"userType\":", JsonString(PlayerPrefs::GetString(GameUtils::CommonUtils_UserType, "")),
                              ",\"playerId\":", JsonString(PlayerPrefs::GetString(GameUtils::CommonUtils_PlayerID, "")),
                              ",\"batchTrackData\":[");
    };
    logText = head("\"<hidden>\"") + records + "]}";
    return head(JsonString(Info("deviceUDID"))) + records + "]}";
}

// Sends the device description with the current player id and user type, which are read afresh
// because they can change after load. It does nothing while a login is in flight or before
// nextLoginAt, so FixedUpdate may ask at every step without flooding the server.
void VeskDataTracker::Login() {
    const auto* config = detail::RemoteConfig();
    if (!config || !config->shouldOpenDataTracker()) return;
    State& s = S();
    if (s.loggingIn || double(engine::Time::realtimeSinceStartup) < s.nextLoginAt) return;
    // The device description holds LoginData's members by name.
    LoginData data;
    engine::json::FromJson(Json(allUserInfo), data, "LoginData");
    data.playerId = PlayerPrefs::GetString(GameUtils::CommonUtils_PlayerID, "");
    data.userType = PlayerPrefs::GetString(GameUtils::CommonUtils_UserType, "");
    engine::Log::Info("VeskDataTracker: login" + data.playerId);
    Upload(Kind::Login, engine::json::Serialize(data));
}

// Posts a login or a batch and settles its outcome in the callback. The two kinds have separate
// flags, so a login and a batch can be in flight together, but not two of a kind when callers
// check the flag first, as Login and trackBatchTrack do.
void VeskDataTracker::Upload(Kind kind, std::string body) {
    State& s = S();
    const bool login = kind == Kind::Login;
    if (severUrl.empty()) {
        if (!s.warnedNoServer) engine::Log::Warning("VeskDataTracker: no report server address (reportServerUrl)");
        s.warnedNoServer = true;
        // Without a server a login counts as failed, which starts the backoff, and the batch is
        // put back for a later attempt.
        if (login) OnLoginFailed();
        else s.files.MergeBack();
        return;
    }
    (login ? s.loggingIn : s.uploading) = true;
    engine::net::Request request =
        engine::net::Request::Post(severUrl + (login ? loginPath : batcheventPath), std::move(body))
            .Header("Content-Type", "application/json")
            .Timeout(timeOut * 1000);
    request.maxResponseBytes = kMaxAnswerBytes;
    engine::net::Http::Send(std::move(request), this, [this, login](engine::net::Response r) {
        State& s = S();
        (login ? s.loggingIn : s.uploading) = false;
        const bool answered = r.ok() && r.status >= 200 && r.status < 300;
        if (!answered) {
            engine::Log::Warning(engine::Concat("VeskDataTracker: ", login ? loginPath : batcheventPath, ": ",
                                                r.ok() ? engine::Concat("status ", r.status) : r.error));
            if (login) {
                OnLoginFailed();
                return;
            }
            // A 4xx status means the same body would be refused again, except 408 (timeout) and
            // 429 (too many requests), which may pass later. So 400 sets the batch aside, while
            // 429, 503 or a lost connection merges it back.
            const bool refused = r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
            if (refused) {
                const std::string kept = s.files.SetAside();
                engine::Log::Warning(engine::Concat("VeskDataTracker: the server refused the batch (status ", r.status,
                                                    "); it is kept as ", kept.empty() ? "(not kept)" : kept,
                                                    " and not sent again"));
            } else {
                s.files.MergeBack();
            }
            // The cached answer stands in, as after a failed login.
            ApplyCachedAnswer();
            return;
        }
        // The status alone settles the batch: it is confirmed before the body is read, so an empty
        // or malformed answer does not send the records again.
        if (!login) {
            s.files.Confirm();
            // A backlog beyond one batch goes on at the next step.
            curSize = std::max(curSize, int(std::min<size_t>(s.files.Count(), size_t(kMaxPoolSize))));
        }
        // A batch needs no answer text, but a login without one brings no settings and counts as
        // failed.
        if (r.body.empty()) {
            if (login) OnLoginFailed();
            return;
        }
        engine::Log::Info("VeskDataTracker Receive====" + r.body);
        try {
            if (login) OnLoginAnswer(r.body);
            else OnBatchAnswer(r.body);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VeskDataTracker Net Error") + e.what());
        }
    });
}

// Accepts the settings, opens the way for batches and stores the answer encrypted for later
// failures. An unreadable answer starts the backoff and then throws; the callback in Upload
// catches and logs it.
void VeskDataTracker::OnLoginAnswer(const std::string& text) {
    ConfigAuthData answer;
    std::string why;
    if (!ParseQuietly(text, answer, "ConfigAuthData", why)) {
        OnLoginFailed();
        throw std::runtime_error("the login answer is " + why);
    }
    // Cut before use and before caching, so the stored copy stays within the limit too.
    if (answer.data && answer.data->size() > kMaxEventKeys) answer.data->resize(kMaxEventKeys);
    loginSuccess = true;
    S().loginFailures = 0;
    S().nextLoginAt = 0;
    Apply(answer);
    // Replaced whole: a kill leaves the old answer or the new one.
    const std::string key = JsonTextUtil::Key();
    if (!key.empty())
        engine::Files::WriteAtomic(EventBatchConfigPath,
                                   JsonTextUtil::EncryptNew(engine::json::Serialize(answer), key) + "\n\n");
    engine::Log::Info("VeskDataTracker: loginHandler === " + text);
}

// Doubles the wait with each failure in a row: the first waits kFirstLoginRetrySeconds, the second
// twice that, the fourth eight times, up to kMaxLoginRetrySeconds. The shift stops at 16, which
// keeps it within an int however long the failures go on.
void VeskDataTracker::OnLoginFailed() {
    State& s = S();
    ++s.loginFailures;
    const double wait = std::min<double>(kMaxLoginRetrySeconds,
                                         kFirstLoginRetrySeconds * double(1 << std::min(s.loginFailures - 1, 16)));
    s.nextLoginAt = double(engine::Time::realtimeSinceStartup) + wait;
    ApplyCachedAnswer();
}

// Restores the settings and event rows of the last stored login answer; without a readable one it
// returns false and changes nothing. It does not set loginSuccess, so batches still wait for a
// real login.
bool VeskDataTracker::ApplyCachedAnswer() {
    auto cached = JsonTextUtil::ReadText<ConfigAuthData>(EventBatchConfigPath);
    if (cached) Apply(*cached);
    return cached.has_value();
}

// Takes only event rows from the answer; interval and pool size change through login answers
// alone. A bad answer throws to the callback in Upload, which logs it, and the batch is already
// confirmed by then.
void VeskDataTracker::OnBatchAnswer(const std::string& text) {
    EventHandlerData answer;
    std::string why;
    if (!ParseQuietly(text, answer, "EventHandlerData", why)) throw std::runtime_error("the batch answer is " + why);
    MergeEventKeys(answer.data);
}

}  // namespace VeskGames::Tracking
