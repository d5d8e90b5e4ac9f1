// A tracker that keeps every event the tracking manager fans out, for tests
// that check what a part reported.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/tracking/DataTrackingManager.h"

namespace testsupport {

// Appends each tracked event to one list in arrival order, which a test then queries by name; the
// other tracker calls do nothing. Install has to run before the code under test, as events sent
// earlier are not in the list.
class RecordingTracker : public VeskGames::Tracking::DataTracker {
public:
    struct Event {
        std::string name;
        VeskGames::Tracking::TrackParameters parameters;
        VeskGames::Tracking::TrackParameters atadInfoParameters;
        // Tells a null parameters pointer from an empty set, since both leave `parameters` empty.
        bool hadParameters = false;
    };

    // A new tracker registered with the (new) tracking manager.
    static std::shared_ptr<RecordingTracker> Install() {
        auto t = std::make_shared<RecordingTracker>();
        VeskGames::Tracking::DataTrackingManager::Instance()->RegisterTracker(t);
        return t;
    }

    void init(const std::string&) override {}
    void login() override {}
    void trackEvent(const std::string& eventName, const std::string&, const VeskGames::Tracking::TrackParameters* p,
                    const VeskGames::Tracking::TrackParameters* atad) override {
        // Stored by value, so a test need not keep the caller's pointers valid.
        events.push_back({eventName, p ? *p : VeskGames::Tracking::TrackParameters{},
                          atad ? *atad : VeskGames::Tracking::TrackParameters{}, p != nullptr});
    }
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}

    int Count(const std::string& name) const {
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
    // Searches from the newest event back; null when none matches. The result points into
    // `events`, so a later trackEvent can reallocate the vector and leave it dangling.
    const Event* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    std::vector<Event> events;
};

}  // namespace testsupport
