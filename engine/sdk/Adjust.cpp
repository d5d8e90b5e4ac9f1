/*
 * Answers each request in a later frame. A request copies the configured value and the delay under
 * the mutex, writes a journal entry, then hands the copy to `Deliver`, which passes itself through
 * `Engine::Post` until the delay is used up, journals the answer and calls the callback with no
 * lock held.
 */
#include "engine/sdk/Adjust.h"

#include <memory>
#include <mutex>

#include "engine/Engine.h"
#include "engine/host/HostJournal.h"

namespace engine::sdk {

namespace {
struct State {
    std::mutex mutex;
    std::string googleAdId;
    std::string attributionNetwork = "Organic";
    int delayFrames = 1;
};
// Never deleted, so a call made during static destruction still finds its mutex and values.
State& S() {
    static State* s = new State();
    return *s;
}

void Journal(const char* method, bool answer, const std::string& value) {
    nlohmann::ordered_json e;
    e["kind"] = answer ? "sdkCallback" : "sdk";
    e["sdk"] = "Adjust";
    e["method"] = method;
    if (answer) e["result"] = value;
    host::HostJournal::Write(e);
}

// Posts itself `frames` times so the answer lands that many frames later.
void Deliver(const char* method, int frames, std::string value,
             std::shared_ptr<std::function<void(const std::string&)>> cb) {
    // With `frames` 3 the task is posted with 3, 2 and 1, and the third one answers. The callback
    // sits in a shared_ptr, so each hop passes on a pointer.
    Engine::Post([method, frames, value = std::move(value), cb]() mutable {
        if (frames > 1) {
            Deliver(method, frames - 1, std::move(value), std::move(cb));
            return;
        }
        Journal(method, true, value);
        // An empty std::function throws when called, so a request without a callback only gets its
        // journal entry.
        if (*cb) (*cb)(value);
    });
}
}  // namespace

void Adjust::SetGoogleAdId(const std::string& id) {
    std::lock_guard lock(S().mutex);
    S().googleAdId = id;
}

void Adjust::SetAnswerDelayFrames(int frames) {
    std::lock_guard lock(S().mutex);
    S().delayFrames = frames < 1 ? 1 : frames;
}

void Adjust::getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead) {
    std::string id;
    int frames;
    {
        // The answer is fixed here: a setter called while it is under way changes later requests
        // only.
        std::lock_guard lock(S().mutex);
        id = S().googleAdId;
        frames = S().delayFrames;
    }
    Journal("getGoogleAdId", false, "");
    Deliver("getGoogleAdId", frames, std::move(id),
            std::make_shared<std::function<void(const std::string&)>>(std::move(onDeviceIdsRead)));
}

void Adjust::SetAttributionNetwork(const std::string& network) {
    std::lock_guard lock(S().mutex);
    S().attributionNetwork = network;
}

void Adjust::start(const std::string& appToken, std::function<void(const std::string&)> onAttributionChanged) {
    std::string network;
    int frames;
    {
        std::lock_guard lock(S().mutex);
        network = S().attributionNetwork;
        frames = S().delayFrames;
    }
    nlohmann::ordered_json e;
    e["kind"] = "sdk";
    e["sdk"] = "Adjust";
    e["method"] = "start";
    e["appToken"] = appToken;
    host::HostJournal::Write(e);
    Deliver("attributionChanged", frames, std::move(network),
            std::make_shared<std::function<void(const std::string&)>>(std::move(onAttributionChanged)));
}

}  // namespace engine::sdk
