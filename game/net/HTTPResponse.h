// What an HTTPRequest hands its callback: the status (0 when no HTTP reply
// came), the body bytes and the failure text ("" when it worked).
#pragma once
#include <string>

namespace VeskGames::Net {

class HTTPResponse {
public:
    int StatusCode = 0;
    std::string bytes;
    std::string Error;

    const std::string& GetResponseText() const { return bytes; }
};

}  // namespace VeskGames::Net
