#pragma once
// HTTP and HTTPS (TLS 1.2 and later) on the loopback address, event-driven:
// a few network threads carry every connection, and what blocks runs on
// the router's work pool, so no client holds a thread. Each connection has
// deadlines for the whole request header (from its first byte), for the
// body and for the wait between kept-alive requests, and a number of
// requests; beyond the cap on open connections the idlest are closed. A
// body's limit (its route's) holds for every framing, chunked included,
// and is enforced while reading. Parsing is strict: a malformed request, a
// duplicate Content-Length or a transfer coding other than chunked is
// answered 400 and the connection closed. Stop() stops accepting at once
// and ends every connection within 2 s, whatever the clients do.
#include <memory>
#include <string>

#include "server/DataDir.h"
#include "server/Router.h"
#include "server/ServerOptions.h"

namespace morvelith::server {

class HttpFrontend {
public:
    HttpFrontend(const ServerOptions& options, const DataDir& dir, Router& router);
    ~HttpFrontend();

    // Loads the certificate and binds the socket; false with a reason on failure.
    bool Bind(std::string& error);
    int Port() const;
    std::string BaseUrl() const;
    // Serves until Stop(); true when it ended through Stop().
    bool Serve();
    // Safe from any thread, also before Serve() started.
    void Stop();

    struct Impl;  // Boost's side, in the source

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvelith::server
