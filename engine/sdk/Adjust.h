// Stand-in for the attribution SDK, in the parts the game uses so far: the
// SDK start with its first attribution (the network that brought the
// install), and the Google advertising id. Answers come asynchronously like
// the real SDK's (on the main thread at the start of a later frame, never
// within the call). The desktop host sets the id and the network from its
// device profile. Every request and answer goes to the host journal.
#pragma once
#include <functional>
#include <string>

namespace engine::sdk {

class Adjust {
public:
    // The id later answers carry ("" when the device has none).
    static void SetGoogleAdId(const std::string& id);
    // Frames between the request and the answer (at least 1).
    static void SetAnswerDelayFrames(int frames);

    static void getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead);

    // The network name the first attribution reports ("Organic" for an
    // install no campaign brought).
    static void SetAttributionNetwork(const std::string& network);
    // Starts the SDK with the app token; `onAttributionChanged` hears the
    // attribution's network name once, a few frames later.
    static void start(const std::string& appToken, std::function<void(const std::string&)> onAttributionChanged);
};

}  // namespace engine::sdk
