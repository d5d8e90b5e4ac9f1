// What subsystems outside the game may read of the game configuration,
// without depending on its concrete type (the ad manager, the trackers, the
// host bridge): each operation returns one field of DefaultGameConfig.
// Lists and objects that the document may leave null come back as null
// pointers.
#pragma once
#include <optional>
#include <string>
#include <vector>

class TrackIoConfig;

namespace VeskGames::Config {

class IGameConfig {
public:
    virtual ~IGameConfig() = default;
    virtual const std::string& getUserLabel() const = 0;
    virtual int getLabelRatio() const = 0;
    virtual int getAdLoadInterval() const = 0;
    virtual bool shouldPreloadAdBeforeShow() const = 0;
    virtual bool shouldPreloadAdAfterClose() const = 0;
    virtual bool shouldPreLoadBeforeCheck() const = 0;
    virtual bool shouldOpenErrorReport() const = 0;
    virtual bool shouldOpenDataTracker() const = 0;
    virtual bool shouldOpenTQMDataTracker() const = 0;
    virtual bool shouldOpenNativeTips() const = 0;
    virtual bool shouldOpenDataTrackerBase() const = 0;
    virtual double shouldOpenDataTrackerProbability() const = 0;
    virtual bool shouldOpenThinkingDataTracker() const = 0;
    virtual bool shouldOpenAH() const = 0;
    virtual bool shouldOpenDebugLog() const = 0;
    virtual bool shouldOpenADManualLoad() const = 0;
    virtual bool getShowAtadInfoParameters() const = 0;
    virtual const std::vector<std::string>* getAtadInfoParameters() const = 0;
    virtual int getReenterAdTime() const = 0;
    virtual int getTrackIOInit() const = 0;
    virtual int getOpenRedTimes() const = 0;
    virtual const TrackIoConfig* getTrackIoConfig() const = 0;
    virtual const std::string* getCloseAutoCash() const = 0;
};

}  // namespace VeskGames::Config
