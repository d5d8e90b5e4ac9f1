// The base of a configuration variant: the keys every game shares (variant
// label and share, ad preloading, tracker switches, the track-IO section).
// Absent keys keep these defaults; null lists and objects stay null.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"
#include "game/config/IGameConfig.h"
#include "game/config/TrackIoConfig.h"

namespace VeskGames::Config {

// Each setting is a public field that the JSON mapping fills and a const getter exposes, so code
// holding an IGameConfig reads it without knowing the concrete variant. The getters do no caching,
// clamping or validation: a negative interval in the document reaches the caller as it is.
// References and pointers they return point into this object, so the caller must keep the
// configuration alive while using them.
class DefaultGameConfig : public IGameConfig {
public:
    std::string userLabel = "UserA";
    int labelRatio = 100;  // percent
    int adLoadInterval = 4;
    bool preloadAdBeforeShow = false;
    bool preloadAdAfterClose = false;
    bool preloadBeforeCheck = false;
    bool openErrorReport = false;
    bool openDataTracker = false;
    bool openDataTrackerBase = false;
    bool openTQMDataTracker = false;
    bool openNativeTips = false;
    bool openAH = false;
    // A fraction, unlike labelRatio: one half is 0.5 here but 50 there. Nothing in this class
    // enforces the range.
    double openDataTrackerProbability = 1.0;
    bool openThinkingDataTracker = false;
    bool openManualADLoad = false;
    bool openDebugLog = false;
    // Optional keeps "no list" apart from an empty list: after [] the getter returns a pointer to
    // an empty vector, after null or an absent key it returns nullptr.
    std::optional<std::vector<std::string>> atadInfoParameters;
    bool showAtadInfoParameters = false;
    int ReenterAdTime = 3;  // minutes
    int OpenRedTimes = 5;
    // This class has no getter for it, so readers need the concrete type.
    bool showUserAgreement = true;
    std::optional<TrackIoConfig> trackIoConfig;
    int trackIOInit = 0;
    std::optional<std::string> closeAutoCash;

    const std::string& getUserLabel() const override { return userLabel; }
    int getLabelRatio() const override { return labelRatio; }
    int getAdLoadInterval() const override { return adLoadInterval; }
    bool shouldPreloadAdBeforeShow() const override { return preloadAdBeforeShow; }
    bool shouldPreloadAdAfterClose() const override { return preloadAdAfterClose; }
    bool shouldPreLoadBeforeCheck() const override { return preloadBeforeCheck; }
    bool shouldOpenErrorReport() const override { return openErrorReport; }
    bool shouldOpenDataTracker() const override { return openDataTracker; }
    bool shouldOpenTQMDataTracker() const override { return openTQMDataTracker; }
    bool shouldOpenNativeTips() const override { return openNativeTips; }
    bool shouldOpenDataTrackerBase() const override { return openDataTrackerBase; }
    double shouldOpenDataTrackerProbability() const override { return openDataTrackerProbability; }
    bool shouldOpenThinkingDataTracker() const override { return openThinkingDataTracker; }
    bool shouldOpenAH() const override { return openAH; }
    bool shouldOpenDebugLog() const override { return openDebugLog; }
    bool shouldOpenADManualLoad() const override { return openManualADLoad; }
    bool getShowAtadInfoParameters() const override { return showAtadInfoParameters; }
    // The pointer is borrowed from the optional and dangles once that is reset or this object is
    // destroyed; callers must test for null first.
    const std::vector<std::string>* getAtadInfoParameters() const override {
        return atadInfoParameters ? &*atadInfoParameters : nullptr;
    }
    int getReenterAdTime() const override { return ReenterAdTime; }
    int getTrackIOInit() const override { return trackIOInit; }
    int getOpenRedTimes() const override { return OpenRedTimes; }
    const TrackIoConfig* getTrackIoConfig() const override { return trackIoConfig ? &*trackIoConfig : nullptr; }
    const std::string* getCloseAutoCash() const override { return closeAutoCash ? &*closeAutoCash : nullptr; }

    // The member names double as the JSON keys, including the capital in ReenterAdTime. Renaming a
    // field therefore changes the document format, and a field left out of this list keeps its
    // default whatever the document says.
    ENGINE_JSON_FIELDS(DefaultGameConfig, userLabel, labelRatio, adLoadInterval, preloadAdBeforeShow,
                       preloadAdAfterClose, preloadBeforeCheck, openErrorReport, openDataTracker, openDataTrackerBase,
                       openTQMDataTracker, openNativeTips, openAH, openDataTrackerProbability, openThinkingDataTracker,
                       openManualADLoad, openDebugLog, atadInfoParameters, showAtadInfoParameters, ReenterAdTime,
                       OpenRedTimes, showUserAgreement, trackIoConfig, trackIOInit, closeAutoCash)
};

}  // namespace VeskGames::Config
