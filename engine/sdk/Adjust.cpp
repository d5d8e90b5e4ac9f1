/*
 * Records each Adjust call in the host journal and answers getGoogleAdId and start through
 * Engine::Post some frames later. Device settings and the run's state share one State. The calls
 * copy what an answer needs while they hold its mutex, then journal and schedule after letting it
 * go, so the callbacks run unlocked and may call back in. start has to come before trackEvent for
 * an event to count.
 */
#include "engine/sdk/Adjust.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

namespace {
using json = nlohmann::ordered_json;
constexpr const char* kSdk = "Adjust";

// The first three values are device settings and outlive a run; started, logDelegate and
// globalPartnerParameters belong to the run and are emptied by the reset hook.
struct State {
    std::mutex mutex;
    std::string googleAdId;
    std::string attributionNetwork = "Organic";
    int delayFrames = 1;
    bool started = false;
    std::function<void(const std::string&)> logDelegate;
    std::vector<std::pair<std::string, std::string>> globalPartnerParameters;
};
State& S() {
    // Made on first use, so the reset hook and other static initialisers can rely on it, and not
    // deleted, so code that runs during static destruction still finds it.
    static State* s = new State();
    return *s;
}

// The run's SDK goes with the run; the device's settings stay.
const bool resetHook = Engine::AddResetHook([] {
    std::lock_guard lock(S().mutex);
    S().started = false;
    S().logDelegate = nullptr;
    S().globalPartnerParameters.clear();
});

// A repeated key keeps its first place and its last value: (a,1), (b,2), (a,3) gives
// {"a":3,"b":2}.
json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    json j = json::object();
    for (const auto& [k, v] : pairs) j[k] = v;
    return j;
}

// Posts itself `frames` times so the answer lands that many frames later.
void Deliver(int frames, std::function<void()> answer) {
    // With frames 3 the posted jobs see 3, 2 and 1, and the third one answers. The lambda is
    // mutable because the answer is moved out of its capture into the next post.
    Engine::Post([frames, answer = std::move(answer)]() mutable {
        if (frames > 1) {
            Deliver(frames - 1, std::move(answer));
            return;
        }
        answer();
    });
}

void SdkLog(const std::string& line) {
    // Silent unless start installed a delegate, which it does only for the verbose and debug
    // levels.
    if (S().logDelegate) S().logDelegate("[Adjust]: " + line);
}
}  // namespace

void Adjust::SetGoogleAdId(const std::string& id) {
    std::lock_guard lock(S().mutex);
    S().googleAdId = id;
}

void Adjust::SetAnswerDelayFrames(int frames) {
    std::lock_guard lock(S().mutex);
    // Zero and negative counts are stored as 1, so an answer cannot be asked for within the call
    // itself.
    S().delayFrames = frames < 1 ? 1 : frames;
}

void Adjust::getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead) {
    std::string id;
    int frames;
    {
        // The id and the delay are fixed at the request; a SetGoogleAdId made while the answer is
        // on its way changes only later requests.
        std::lock_guard lock(S().mutex);
        id = S().googleAdId;
        frames = S().delayFrames;
    }
    detail::JournalCall(kSdk, "getGoogleAdId", json::array());
    Deliver(frames, [id, cb = std::move(onDeviceIdsRead)] {
        detail::JournalCallback(kSdk, "getGoogleAdId", json{{"result", id}});
        // An empty callback is allowed: the answer is still journalled, while calling an empty
        // std::function would throw.
        if (cb) cb(id);
    });
}

void Adjust::SetAttributionNetwork(const std::string& network) {
    std::lock_guard lock(S().mutex);
    S().attributionNetwork = network;
}

void Adjust::start(const AdjustConfig& config) {
    std::string network;
    int frames;
    {
        std::lock_guard lock(S().mutex);
        network = S().attributionNetwork;
        frames = S().delayFrames;
        S().started = true;
        const bool talks = config.logLevel == "verbose" || config.logLevel == "debug";
        // At other levels this clears the delegate, so a second start with "info" also silences
        // one set by an earlier "debug" start.
        S().logDelegate = talks ? config.logDelegate : nullptr;
    }
    detail::JournalCall(kSdk, "start",
                        json::array({json{{"appToken", config.appToken},
                                          {"environment", config.environment},
                                          {"logLevel", config.logLevel},
                                          {"sceneName", config.sceneName}}}));
    SdkLog("Start in " + config.environment + " environment");
    Deliver(frames, [network, scene = config.sceneName, cb = config.attributionChangedDelegate] {
        // The object is looked up when the answer lands, not at the start, so the game may create
        // it in the frames between.
        GameObject* target = GameObject::Find(scene);
        if (!target || !target->GetComponent<Adjust>()) {
            detail::JournalCallback(kSdk, "attributionChanged",
                                    json{{"result", network}, {"error", "no scene object " + scene}});
            return;
        }
        detail::JournalCallback(kSdk, "attributionChanged", json{{"result", network}});
        SdkLog("Attribution: network " + network);
        if (cb) cb(network);
    });
}

void Adjust::addGlobalPartnerParameter(const std::string& key, const std::string& value) {
    {
        std::lock_guard lock(S().mutex);
        auto& list = S().globalPartnerParameters;
        // Removing the old entry first keeps each key in the list once; a key set again moves to
        // the end with its new value.
        std::erase_if(list, [&](const auto& p) { return p.first == key; });
        list.emplace_back(key, value);
    }
    detail::JournalCall(kSdk, "addGlobalPartnerParameter", json::array({key, value}));
}

void Adjust::trackEvent(const AdjustEvent& event) {
    bool started;
    std::vector<std::pair<std::string, std::string>> global;
    {
        std::lock_guard lock(S().mutex);
        started = S().started;
        global = S().globalPartnerParameters;
    }
    // The event's own parameters win over the global ones of the same key.
    std::vector<std::pair<std::string, std::string>> all = event.partnerParameters;
    // Global parameters are added after the event's own. With {a:1} on the event and {a:9, b:2}
    // global, the journal gets {a:1, b:2}.
    for (const auto& p : global) {
        bool own = false;
        for (const auto& q : event.partnerParameters) own = own || q.first == p.first;
        if (!own) all.push_back(p);
    }
    // An event before the start is journalled too, marked "not started", but gets no log line.
    detail::JournalCall(kSdk, "trackEvent", json::array({json{{"token", event.token}, {"partnerParameters", Pairs(all)}}}),
                        nullptr, started ? nullptr : "not started");
    if (started) SdkLog("Event tracked: " + event.token);
}

bool Adjust::IsStarted() {
    std::lock_guard lock(S().mutex);
    return S().started;
}

}  // namespace engine::sdk
