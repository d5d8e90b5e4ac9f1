/*
 * Answers the analytics calls by writing them to the journal and nothing else. One flag, set by
 * SessionStarted and cleared by SessionStoped, decides whether tracking calls are marked as
 * ignored; they are written either way.
 */
#include "engine/sdk/TalkingData.h"

#include "engine/Engine.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

namespace {
using json = nlohmann::ordered_json;
constexpr const char* kSdk = "TalkingData";

bool sessionStarted = false;
// Registered during static initialisation, so that a session does not outlive an engine reset.
const bool resetHook = Engine::AddResetHook([] { sessionStarted = false; });

const char* Ignored() { return sessionStarted ? nullptr : "no session"; }
}  // namespace

void TalkingData::SetLogEnabled(bool enabled) { detail::JournalCall(kSdk, "SetLogEnabled", json::array({enabled})); }

void TalkingData::SessionStarted(const std::string& appKey, const std::string& channelId) {
    sessionStarted = true;
    detail::JournalCall(kSdk, "SessionStarted", json::array({appKey, channelId}));
}

void TalkingData::SetExceptionReportEnabled(bool enabled) {
    detail::JournalCall(kSdk, "SetExceptionReportEnabled", json::array({enabled}));
}

void TalkingData::TrackEvent(const std::string& eventName) {
    detail::JournalCall(kSdk, "TrackEvent", json::array({eventName}), nullptr, Ignored());
}

void TalkingData::TrackEventWithLabel(const std::string& eventName, const std::string& label,
                                      const std::map<std::string, std::string>& parameters) {
    // The map becomes a JSON object as the third argument, such as ["buy", "shop", {"item":
    // "hat"}].
    detail::JournalCall(kSdk, "TrackEventWithLabel", json::array({eventName, label, json(parameters)}), nullptr,
                        Ignored());
}

void TalkingData::SessionStoped() {
    // Written before the flag is cleared; otherwise each stop would be marked "no session".
    detail::JournalCall(kSdk, "SessionStoped", json::array(), nullptr, Ignored());
    sessionStarted = false;
}

bool TalkingData::IsSessionStarted() { return sessionStarted; }

}  // namespace engine::sdk
