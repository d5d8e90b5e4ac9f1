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
    int delayFrames = 1;
};
State& S() {
    static State* s = new State();
    return *s;
}

void Journal(bool answer, const std::string& value) {
    nlohmann::ordered_json e;
    e["kind"] = answer ? "sdkCallback" : "sdk";
    e["sdk"] = "Adjust";
    e["method"] = "getGoogleAdId";
    if (answer) e["result"] = value;
    host::HostJournal::Write(e);
}

// Posts itself `frames` times so the answer lands that many frames later.
void Deliver(int frames, std::string id, std::shared_ptr<std::function<void(const std::string&)>> cb) {
    Engine::Post([frames, id = std::move(id), cb]() mutable {
        if (frames > 1) {
            Deliver(frames - 1, std::move(id), std::move(cb));
            return;
        }
        Journal(true, id);
        if (*cb) (*cb)(id);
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
        std::lock_guard lock(S().mutex);
        id = S().googleAdId;
        frames = S().delayFrames;
    }
    Journal(false, "");
    Deliver(frames, std::move(id), std::make_shared<std::function<void(const std::string&)>>(std::move(onDeviceIdsRead)));
}

}  // namespace engine::sdk
