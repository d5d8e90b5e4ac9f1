// The server's HTTP front end with raw bytes: the input is what a client
// sends on one connection (PROXY line, request line, headers, any framing
// of any body, more requests behind it), to the real front end listening
// on a loopback port of its own (plain HTTP; one front end takes PROXY
// lines, as behind a balancer, chosen by the first byte), routed to the
// real routes over an SQLite store. The client then closes its sending
// side and reads until the server closes. What must hold besides the
// sanitizers: whatever came back is HTTP/1.1 responses, the connection
// ends, and the log never shows the device ids the input sends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/server/ServerWorld.h"
#include "server/DataDir.h"
#include "server/HttpFrontend.h"

namespace {

using morvelith::server::DataDir;
using morvelith::server::HttpFrontend;

struct Listener {
    fuzz::ServerWorld world;
    morvelith::server::ServerOptions options;
    std::unique_ptr<DataDir> dir;
    std::unique_ptr<HttpFrontend> frontend;
    std::thread serving;
    int port = 0;

    explicit Listener(bool proxy) {
        options = world.options;
        options.port = 0;
        options.proxyProtocol = proxy;
        // A connection that stops sending is closed soon, not after 10 s.
        options.headerTimeoutMs = options.bodyTimeoutMs = options.idleTimeoutMs = 500;
        options.ioThreads = 1;
        dir = std::make_unique<DataDir>(world.folder);
        frontend = std::make_unique<HttpFrontend>(options, *dir, *world.router);
        std::string error;
        if (!frontend->Bind(error)) fuzz::Fail("the front end does not bind: " + error);
        port = frontend->Port();
        serving = std::thread([this] { frontend->Serve(); });
    }
    ~Listener() {
        frontend->Stop();
        serving.join();
    }
};

Listener& Server(bool proxy) {
    static Listener* plain = new Listener(false);
    static Listener* behind = new Listener(true);
    return proxy ? *behind : *plain;
}

// The device ids the input names in a "deviceudid" header.
std::string DeviceOf(std::string_view bytes) {
    static const std::regex header("\r\ndeviceudid: *([A-Za-z0-9-]+)\r\n", std::regex::icase);
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(bytes.begin(), bytes.end(), m, header)) return {};
    const std::string id = m[1].str();
    // Named anywhere else too (the path, the body), it may rightly show.
    const size_t first = bytes.find(id);
    return bytes.find(id, first + 1) == std::string_view::npos ? id : std::string();
}

std::string Exchange(int port, std::string_view bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) fuzz::Fail("no socket");
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) fuzz::Fail("the front end does not accept");
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server closed first (a refused request)
        sent += size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string got;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) fuzz::Fail("the front end kept the connection open");
            break;  // reset
        }
        got.append(buffer, size_t(n));
    }
    ::close(fd);
    return got;
}

}  // namespace

MORVELITH_FUZZ_TARGET(server_http) {
    fuzz::Input in(data, size);
    Listener& server = Server(in.Byte() & 1);
    const std::string_view bytes = in.Rest();
    fuzz::WatchLogFor(DeviceOf(bytes));
    const std::string answer = Exchange(server.port, bytes);
    fuzz::WatchLogFor("");
    if (!answer.empty() && !answer.starts_with("HTTP/1.1 ") && !answer.starts_with("HTTP/1.0 "))
        fuzz::Fail("the front end answered something that is not HTTP: " + answer.substr(0, 80));
    return 0;
}
