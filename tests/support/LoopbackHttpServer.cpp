#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <thread>

namespace testsupport {

namespace {
void Configure(httplib::Server& s) {
    // A worker per connection of the concurrency tests (each keeps one
    // busy while it is open), idle connections that close soon so stopping
    // is quick, and replies sent without waiting for the client's ACK.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    s.set_keep_alive_timeout(1);
    s.set_tcp_nodelay(true);
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {
    Configure(*server_);
}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), scheme_("https") {
    assert(server_->is_valid() && "the certificate or key did not load");
    Configure(*server_);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackHttpServer::Start() {
    int fd = -1;
    server_->set_socket_options([&fd](socket_t s) { fd = int(s); });
    port_ = server_->bind_to_any_port("127.0.0.1");  // listening from here on
    assert(port_ > 0 && fd >= 0);
    // cpp-httplib listens with a backlog of 5: more clients connecting at
    // once lose their SYN and retry a second later.
    listen(fd, SOMAXCONN);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Running before Start returns: a stop that came before the listen loop
    // began would be lost, and the destructor would wait for it for good.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

}  // namespace testsupport
