// The track-IO section of the game configuration: the reward-ad conditions
// (Lua expressions with the event names they report) and the switch and
// base address of the track-server mirror. Null lists stay null.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

class TrackIoConfig {
public:
    // The mirror's base address when the configuration names none (the
    // local development server).
    static constexpr const char* kDefaultTrackServerUrl = "https://127.0.0.1:47443/ocean";

    std::optional<std::vector<std::string>> RV10Eval;
    std::optional<std::string> trackIOInitEval;
    int RV10Condition = 1;
    double RV10Ecpm = 50;
    std::optional<std::vector<std::string>> TrackIOEval;
    std::optional<std::vector<std::string>> TrackIOEvents;
    std::optional<std::vector<std::string>> ShuShuEval;
    std::optional<std::vector<std::string>> ShuShuEvents;
    bool OpenVeskReYunTracker = false;
    std::string VeskReYunTrackerUrl = kDefaultTrackServerUrl;

    int getTrackRV10Condition() const { return RV10Condition; }
    const std::optional<std::string>& getTrackIOInitEval() const { return trackIOInitEval; }
    double getTrackIORV10Ecpm() const { return RV10Ecpm; }
    bool getOpenVeskReYunTracker() const { return OpenVeskReYunTracker; }
    const std::string& getVeskReYunTrackerUrl() const { return VeskReYunTrackerUrl; }

    ENGINE_JSON_FIELDS(TrackIoConfig, RV10Eval, trackIOInitEval, RV10Condition, RV10Ecpm, TrackIOEval, TrackIOEvents,
                       ShuShuEval, ShuShuEvents, OpenVeskReYunTracker, VeskReYunTrackerUrl)
};
