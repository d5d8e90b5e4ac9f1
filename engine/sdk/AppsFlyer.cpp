/*
 * Journals each AppsFlyer call and keeps a single flag that init sets. Events sent before init are
 * still journalled, marked as ignored, and no call produces an answer.
 */
#include "engine/sdk/AppsFlyer.h"

#include "engine/Engine.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

namespace {
using json = nlohmann::ordered_json;
constexpr const char* kSdk = "AppsFlyer";

bool started = false;
// The flag is cleared between runs, so each run has to call init again.
const bool resetHook = Engine::AddResetHook([] { started = false; });
}  // namespace

void AppsFlyer::setAppsFlyerKey(const std::string& key) {
    detail::JournalCall(kSdk, "setAppsFlyerKey", json::array({key}));
}

void AppsFlyer::setAppID(const std::string& appId) { detail::JournalCall(kSdk, "setAppID", json::array({appId})); }

void AppsFlyer::init(const std::string& devKey, const std::string& callbackObjectName) {
    started = true;
    detail::JournalCall(kSdk, "init", json::array({devKey, callbackObjectName}));
}

void AppsFlyer::trackRichEvent(const std::string& eventName, const std::map<std::string, std::string>* eventValues) {
    // A null map is journalled as JSON null, which keeps it apart from an empty map.
    detail::JournalCall(kSdk, "trackRichEvent", json::array({eventName, eventValues ? json(*eventValues) : json()}),
                        nullptr, started ? nullptr : "not started");
}

bool AppsFlyer::IsStarted() { return started; }

}  // namespace engine::sdk
