#pragma once
// HTTP(S) around the game service: binds the loopback address, routes GET of
// the configuration document, POST of the protocol and, with --debug, the
// debug endpoints, and writes one log line per request to stderr: method,
// path, player id, an 8-character hash of the device, status, result and
// microseconds. Device ids and referrers never reach the log.
#include <memory>
#include <string>

#include "server/ConfigDocument.h"
#include "server/DataDir.h"
#include "server/FaultInjector.h"
#include "server/GameService.h"
#include "server/ServerOptions.h"

namespace httplib {
class Server;
}

namespace morvelith::server {

class HttpFrontend {
public:
    HttpFrontend(const ServerOptions& options, const DataDir& dir, GameService& service, ServerClock& clock);
    ~HttpFrontend();

    // Binds the socket; returns false with a reason on failure.
    bool Bind(std::string& error);
    int Port() const { return port_; }
    std::string BaseUrl() const;
    // Serves until Stop(); true when it ended through Stop().
    bool Serve();
    // Safe from any thread, also before Serve() started.
    void Stop();

private:
    void Route();
    void HandleDebug(const std::string& path, const std::string& body, std::string& out, int& status);

    const ServerOptions& options_;
    const DataDir& dir_;
    GameService& service_;
    ServerClock& clock_;
    FaultInjector faults_;
    std::unique_ptr<ConfigDocument> config_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int listenFd_ = -1;
};

}  // namespace morvelith::server
