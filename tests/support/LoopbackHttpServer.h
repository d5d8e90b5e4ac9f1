// A real HTTP or HTTPS server on 127.0.0.1 and a free port, running inside
// the test process (cpp-httplib). Add handlers through server(), then
// Start(); the destructor stops it and waits for its threads.
//
//   testsupport::LoopbackHttpServer web;
//   web.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
//   web.Start();
//   ... engine::net::Request::Get(web.Url("/hello"))
#pragma once
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
public:
    // Plain http.
    LoopbackHttpServer();
    // https with a certificate chain and its key (PEM files).
    LoopbackHttpServer(const std::string& certFile, const std::string& keyFile);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *server_; }
    // Binds 127.0.0.1 on a free port and serves on a thread of its own.
    void Start();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https for the TLS form).
    std::string Url(const std::string& path) const;

    // A loopback port nothing listens on (bound, read, closed).
    static int UnusedPort();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string scheme_;
    int port_ = -1;
};

}  // namespace testsupport
