// What the transport needs from the cash manager of one sending mode: the
// server address it chose at start ("" until then), its debug switch and,
// for the regular mode, whether it is logged in and how to log in. The
// managers sit above the message layer, so they hand these over as
// functions when they start (NetworkManager::SetServer).
#pragma once
#include <functional>
#include <string>

namespace vesk {

struct ServerLink {
    std::function<std::string()> url;
    std::function<bool()> debugOn;
    std::function<bool()> isConnectServer;
    std::function<void()> SendLoginMsg;
};

}  // namespace vesk
