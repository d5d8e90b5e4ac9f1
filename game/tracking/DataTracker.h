// What every analytics tracker offers the tracking manager.
#pragma once

#include <map>
#include <string>

namespace VeskGames::Tracking {

using TrackParameters = std::map<std::string, std::string>;

class DataTracker {
public:
    virtual ~DataTracker() = default;
    virtual void init(const std::string& parameters) = 0;
    virtual void login() = 0;
    // Either map may be null.
    virtual void trackEvent(const std::string& eventName, const std::string& label, const TrackParameters* parameters,
                            const TrackParameters* atadInfoParameters) = 0;
    virtual void trackLevel(const std::string& type, const std::string& level) = 0;
    virtual void userSet(const std::string& parameters) = 0;
};

}  // namespace VeskGames::Tracking
