// The report-server tracker: every event is appended to a local batch file
// and the batch goes to the studio's report server in one request when the
// interval has passed, when the batch is full, or when the app goes to the
// background (not while a video or an interstitial shows). Before the first
// upload the device logs in; the answer sets the interval, the batch size
// and the server's event table, which renames events to numeric ids or
// switches them off. A sampling switch of the remote configuration decides
// per run whether this device reports at all.
//
// No event is lost to a failed or killed upload: the batch being sent is
// kept apart and deleted only after a 2xx answer, put back ahead of newer
// events on failure or at the next start (EventBatchFiles); one upload is in
// flight at a time, at most kMaxBatchRecords records each, oldest first; a
// batch refused with a 4xx other than 408 or 429 is set aside as ".bad".
// Without a login answer the login is retried with a backoff (5 s doubling
// to 5 min), one at a time, also when a cached answer stands in meanwhile.
//
// Protocol (base URL + path, as they are: the configured base ends in "/"):
//   POST "/report/login"        LoginData       -> ConfigAuthData
//   POST "/report/batch/event"  TrackData       -> EventHandlerData
// JSON bodies (Content-Type application/json), 5 s time-out. Main thread.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/AndroidJavaObject.h"
#include "engine/json/JsonMapping.h"
#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"
#include "game/tracking/trackers/detail/EventBatchFiles.h"

namespace VeskGames::Tracking {

// One row of the server's event table.
struct EventKey {
    int id = 0;  // the id the event is sent under; 0 keeps the name
    std::string name;
    int off = 0;  // non-zero: the event is not recorded

    ENGINE_JSON_FIELDS(EventKey, id, name, off)
};

struct LoginData {
    std::string device, deviceModel, operatingSystem, version, deviceIdfa, internet, gamePackage, deviceUDID,
        channel, AndroidID, IMEI, OAID, playerId, userType;

    ENGINE_JSON_FIELDS(LoginData, device, deviceModel, operatingSystem, version, deviceIdfa, internet, gamePackage,
                       deviceUDID, channel, AndroidID, IMEI, OAID, playerId, userType)
};

// The login answer, and the cached copy of it.
struct ConfigAuthData {
    int intervalTime = 30;
    int poolSize = 30;
    int loginRetryCount = 0;
    std::optional<std::vector<EventKey>> data;

    ENGINE_JSON_FIELDS(ConfigAuthData, intervalTime, poolSize, loginRetryCount, data)
};

// The batch answer.
struct EventHandlerData {
    std::optional<std::vector<EventKey>> data;

    ENGINE_JSON_FIELDS(EventHandlerData, data)
};

// One recorded event.
struct BatchTrackData {
    std::string eventName;  // the name, or the server's id in decimal
    int64_t clientTime = 0;  // epoch milliseconds
    std::map<std::string, std::string> extendParams;

    ENGINE_JSON_FIELDS(BatchTrackData, eventName, clientTime, extendParams)
};

// The batch upload.
struct TrackData {
    std::string version, gamePackage, deviceUDID, userType, playerId;
    std::vector<BatchTrackData> batchTrackData;  // oldest first

    ENGINE_JSON_FIELDS(TrackData, version, gamePackage, deviceUDID, userType, playerId, batchTrackData)
};

class VeskDataTracker : public VeskGames::Singleton::SingletonComponent<VeskDataTracker>, public DataTracker {
public:
    static constexpr const char* loginPath = "/report/login";
    static constexpr const char* batcheventPath = "/report/batch/event";
    static constexpr const char* AHPluginClassName = "cn.vesk.vesklib.AHPlugin";

    // Bounds of what one upload carries and of what the server's answers
    // may set.
    static constexpr size_t kMaxBatchRecords = 500;
    static constexpr size_t kMaxBatchBytes = 768 * 1024;  // encoded record text
    static constexpr size_t kMaxRecordBytes = 32 * 1024;  // one record's JSON
    static constexpr int kMinIntervalTime = 5, kMaxIntervalTime = 86400;
    static constexpr int kMaxPoolSize = 10000;
    static constexpr size_t kMaxEventKeys = 10000;
    static constexpr float kFirstLoginRetrySeconds = 5, kMaxLoginRetrySeconds = 300;

    static inline bool IsRegister = false;
    static inline bool IsTrackInit = false;
    static inline bool shouldTrack = false;
    static inline bool loginSuccess = false;
    static inline std::map<std::string, std::string> allUserInfo;
    static inline std::string AtadInfoKey = "callbackInfo";
    static inline std::vector<std::string> defaultAtadInfoParameters = {"adsource_index", "adsource_price",
                                                                        "publisher_revenue", "adunit_format", "channel"};
    static inline std::string EventBatchPath;
    static inline std::string EventBatchConfigPath;
    static inline double timeNextSendSync = 0;
    static inline int intervalTime = 30;
    static inline int poolSize = 30;
    static inline int curSize = 0;
    static inline std::optional<std::map<std::string, EventKey>> dynamicEventKeys;
    static inline int loginRetryCount = 0;
    static inline std::optional<engine::host::AndroidJavaClass> AHPluginClass;
    static inline engine::host::AndroidJavaObject AHPlugin;

    std::string severUrl;  // the report server's base address, ending in "/"
    int timeOut = 5;       // seconds

    // The load-time start: the component, the device description, the
    // registration, the first due time; a batch a kill left unconfirmed
    // goes back into the batch file.
    static void OnLoad();

    // Records the event (when the remote configuration switches the tracker on).
    void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters* parameters,
                    const TrackParameters* adparameters) override;
    void login() override;
    void init(const std::string&) override {}
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}

    // The base channel ("Base_StartGame", "Base_Reception", "Base_Backstage").
    static void trackBase(const std::string& eventName, const TrackParameters* parameters);
    // The recording step. `userinfo` is not read.
    static void track(const std::string& eventName, const TrackParameters* parameters,
                      const std::map<std::string, std::string>* userinfo, const TrackParameters* atadInfoParameters);
    // The upload step.
    static void trackBatchTrack(bool _isReLogin);

    // The batch files (tests look at them).
    static detail::EventBatchFiles& BatchFiles();
    // The TrackData body of these batch-file lines (records that do not
    // read are left out, logged), and in `logText` the same with the device
    // id hidden; "" when no record reads.
    static std::string BuildBatch(const std::vector<std::string>& lines, std::string& logText);
    // The login answer cached in EventBatchConfigPath, when it reads,
    // stands in for one the server did not give; false when there is none.
    static bool ApplyCachedAnswer();
    // An upload or a login is waiting for its answer.
    static bool UploadInFlight();
    static bool LoginInFlight();

    void Update() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    enum class Kind { Login, Batch };
    void Login();
    void Upload(Kind kind, std::string body);
    void OnLoginAnswer(const std::string& text);
    void OnLoginFailed();
    void OnBatchAnswer(const std::string& text);
};

}  // namespace VeskGames::Tracking
