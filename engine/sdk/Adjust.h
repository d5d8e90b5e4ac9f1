// Stand-in for the Adjust attribution SDK, in the calls the game makes: the
// SDK's component on a scene object of its own, the start with a
// configuration (app token, environment, log level and log callback, the
// attribution callback, the name of that scene object), global partner
// parameters, events built from a token with partner parameters, and the
// Google advertising id. Answers come asynchronously like the real SDK's:
// on the main thread at the start of a later frame, never within the call;
// the attribution is addressed to the configured scene object, so it is
// dropped (journalled) when no object of that name carries the component.
// The desktop host sets the id and the network from its device profile.
// Every call and answer goes to the host journal ("sdk": "Adjust").
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace engine::sdk {

struct AdjustConfig {
    std::string appToken;
    std::string environment = "production";  // or "sandbox"
    std::string logLevel = "info";           // "verbose", "debug", "info", "warn", "error", "suppress"
    std::function<void(const std::string&)> logDelegate;
    // Hears the attribution's network name.
    std::function<void(const std::string&)> attributionChangedDelegate;
    std::string sceneName = "Adjust";
};

struct AdjustEvent {
    explicit AdjustEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void addPartnerParameter(const std::string& key, const std::string& value) { partnerParameters.emplace_back(key, value); }

    std::string token;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

// Also the SDK's component, which the game puts on the scene object the
// SDK's answers address.
class Adjust : public Component {
public:
    // The id later answers carry ("" when the device has none).
    static void SetGoogleAdId(const std::string& id);
    // Frames between the request and the answer (at least 1).
    static void SetAnswerDelayFrames(int frames);

    static void getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead);

    // The network name the first attribution reports ("Organic" for an
    // install no campaign brought).
    static void SetAttributionNetwork(const std::string& network);
    // Starts the SDK; the attribution follows a few frames later. With the
    // debug or verbose log level the SDK's lines go to the log callback.
    static void start(const AdjustConfig& config);
    // Sent with every later event ("deviceudid").
    static void addGlobalPartnerParameter(const std::string& key, const std::string& value);
    // Before the start the SDK drops the event (journalled).
    static void trackEvent(const AdjustEvent& event);

    static bool IsStarted();
};

}  // namespace engine::sdk
