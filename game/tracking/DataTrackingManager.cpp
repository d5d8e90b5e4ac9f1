/*
 * Passes each analytics event to the registered trackers in the order they were added.
 * RegisterTracker keys them by their concrete class, and trackEvent isolates them from one
 * another, so one that throws does not cost the others the event.
 */
#include "game/tracking/DataTrackingManager.h"

#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/GameUtils.h"
#include "game/frame/TypeName.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.Tracking.DataTrackingManager", VeskGames::Tracking::DataTrackingManager);

namespace VeskGames::Tracking {

void DataTrackingManager::RegisterTracker(std::shared_ptr<DataTracker> dataTracker) {
    if (!dataTracker) return;
    // Dereferencing gives the object's dynamic class, not DataTracker, so different trackers get
    // different keys. It is taken before the pointer is moved into the list.
    const std::type_index type(typeid(*dataTracker));
    for (auto& [t, tracker] : _dataTrackers) {
        if (t == type) {
            engine::Log::Error(engine::Concat("Tracker [", frame::ShortTypeName(typeid(*dataTracker)),
                                              "] has been registered!"));
            return;
        }
    }
    _dataTrackers.emplace_back(type, std::move(dataTracker));
}

void DataTrackingManager::trackEvent(const std::string& eventName, const TrackParameters* parameters,
                                     const TrackParameters* atadInfoParameters) {
    // Null parameters are logged as empty text, while the trackers still receive the null pointer.
    const std::string json = parameters ? VeskGames::Utils::GameUtils::DictionaryToJson(*parameters) : "";
    engine::Log::Info(engine::Concat("+++++++++++++++++++++trackEvent:", eventName, ", jsonParams:", json));
    const std::string label = VeskGames::Utils::GameUtils::GetUserLabel();
    for (auto& [type, tracker] : _dataTrackers) {
        // The try sits inside the loop: an exception derived from std::exception is logged, and
        // the next tracker still gets its turn.
        try {
            tracker->trackEvent(eventName, label, parameters, atadInfoParameters);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void DataTrackingManager::trackingLogin() {
    engine::Log::Info("tracking login:" + VeskGames::Utils::GameUtils::GetAccount());
}

void DataTrackingManager::trackingRegister() {
    engine::Log::Info("tracking Register:" + VeskGames::Utils::GameUtils::GetAccount());
}

}  // namespace VeskGames::Tracking
