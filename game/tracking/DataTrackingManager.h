// The one call every part uses to report an analytics event: trackEvent fans
// it out to every registered tracker, in registration order. The trackers
// and the analytics SDKs join later; with none registered an event is only
// logged.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/frame/SingletonComponent.h"
#include "game/tracking/DataTracker.h"

namespace VeskGames::Tracking {

class DataTrackingManager : public VeskGames::Singleton::SingletonComponent<DataTrackingManager> {
public:
    // At most one tracker per class; a second one is refused with an error.
    void RegisterTracker(std::shared_ptr<DataTracker> dataTracker);
    void trackEvent(const std::string& eventName, const TrackParameters* parameters,
                    const TrackParameters* atadInfoParameters);
    // Log lines only: "tracking login:" / "tracking Register:" and the account.
    void trackingLogin();
    void trackingRegister();

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<DataTracker>>> _dataTrackers;
};

}  // namespace VeskGames::Tracking
