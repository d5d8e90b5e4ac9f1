// Stand-in for the attribution SDK, in the part the game uses so far: the
// Google advertising id, answered asynchronously like the real SDK (the
// answer arrives on the main thread at the start of a later frame, never
// within the call). The desktop host sets the id from its device profile.
// Every request and answer goes to the host journal.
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
};

}  // namespace engine::sdk
