#pragma once
// Serves the game configuration document from the data folder, with every
// variant's reward server address pointed at this server, so the game that
// loaded it talks to the server that served it. The file is read at every
// request: a developer may edit it while the server runs.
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
    // Path of a GET: "/config/<cn|en>/GameConfig.json"; the query is not part of it.
    static bool Matches(const std::string& path);
    ConfigReply Serve() const;

private:
    std::string path_;
    std::string baseUrl_;
};

}  // namespace morvelith::server
