#pragma once
// Serves the game configuration document from the data folder, with every
// variant's reward server address pointed at this server, so the game that
// loaded it talks to the server that served it. The file is read at every
// request: a developer may edit it while the server runs.
#include <cstdint>
#include <optional>
#include <string>

namespace morvelith::server {

struct ConfigReply {
    int status = 200;
    std::string body;
    std::string logResult;
};

class ConfigDocument {
public:
    ConfigDocument(std::string path, std::string baseUrl);
    ConfigReply Serve() const;
    // The smallest "popRedPacket" (seconds between the game's level-pass
    // requests) of the document's variants, a variant without one counting
    // as the game's default of 10; none when the document is unreadable.
    static std::optional<int64_t> SmallestPopRedPacket(const std::string& path);

private:
    std::string path_;
    std::string baseUrl_;
};

}  // namespace morvelith::server
