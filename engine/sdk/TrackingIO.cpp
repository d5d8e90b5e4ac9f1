/*
 * Each SDK call packs its arguments, in order, into a JSON array and hands them to one helper,
 * which journals them and marks the entry according to a file-wide started flag.
 */
#include "engine/sdk/TrackingIO.h"

#include "engine/Engine.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

namespace {
using json = nlohmann::ordered_json;
constexpr const char* kSdk = "TrackingIO";

bool started = false;
// The initializer registers the hook as a side effect of static initialization; without it, a
// start made before an engine reset would still count afterwards.
const bool resetHook = Engine::AddResetHook([] { started = false; });

void Call(const char* method, json args) {
    detail::JournalCall(kSdk, method, std::move(args), nullptr, started ? nullptr : "not started");
}
}  // namespace

void TrackingIO::initWithKeyAndChannelId(const std::string& appKey, const std::string& channelId) {
    // Set before the call is journalled, because Call reads the flag: in the other order the start
    // itself would be marked "not started".
    started = true;
    Call("initWithKeyAndChannelId", json::array({appKey, channelId}));
}

void TrackingIO::register_(const std::string& account) { Call("register", json::array({account})); }
void TrackingIO::login(const std::string& account) { Call("login", json::array({account})); }

void TrackingIO::setryzf(const std::string& ryTID, const std::string& ryzfType, const std::string& hbType,
                         float hbAmount) {
    Call("setryzf", json::array({ryTID, ryzfType, hbType, hbAmount}));
}

void TrackingIO::setEvent(const std::string& eventName) { Call("setEvent", json::array({eventName})); }

void TrackingIO::setTrackAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) {
    Call("setTrackAdShow", json::array({adPlatform, adId, playSuccess}));
}

void TrackingIO::setTrackAdClick(const std::string& adPlatform, const std::string& adId) {
    Call("setTrackAdClick", json::array({adPlatform, adId}));
}

bool TrackingIO::IsStarted() { return started; }

}  // namespace engine::sdk
