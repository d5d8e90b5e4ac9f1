// Clients that attack the front end, one row each, on both store engines,
// over HTTP and over HTTPS: each is refused or closed as it must be, with a
// log line, while a game's login on a connection of its own is answered
// throughout within the game's time-out.
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

namespace morvelith::server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One connection spoken byte for byte, plain or TLS (blocking OpenSSL).
class Raw {
public:
    Raw(int port, SSL_CTX* tls) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (ok_ && tls) {
            ssl_ = SSL_new(tls);
            SSL_set_fd(ssl_, fd_);
            ok_ = SSL_connect(ssl_) == 1;
        }
    }
    ~Raw() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) ::close(fd_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool ok() const { return ok_; }
    bool Send(std::string_view bytes) {
        if (ssl_) return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads what comes within `wait`; true once the server closed.
    bool Closed(std::chrono::milliseconds wait) {
        auto end = Clock::now() + wait;
        while (!closed_) {
            if (!(ssl_ && SSL_pending(ssl_) > 0)) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
                pollfd p{fd_, POLLIN, 0};
                if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            }
            char buf[16384];
            int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
            if (n <= 0) closed_ = true;
            else received_.append(buf, static_cast<size_t>(n));
        }
        return closed_;
    }
    const std::string& Received() const { return received_; }
    // The status of the first answer, 0 for none.
    int Status() const {
        return received_.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(received_.c_str() + 9) : 0;
    }

private:
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool ok_ = false, closed_ = false;
    std::string received_;
};

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\ndeviceudid: attacker\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Setup {
    std::string engine;
    bool https;
};

class HostileClientsTest : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--header-timeout", "1", "--body-timeout", "1", "--idle-timeout", "1",
                                         "--max-requests", "3", "--max-connections", "500"};
        if (!GetParam().https) args.push_back("--http");
        if (GetParam().engine == "postgresql") {
            MORVELITH_REQUIRE_POSTGRES();
            db_ = std::make_unique<testing::TestDatabase>();
            args.insert(args.end(), {"--db", db_->Url()});
        }
        // Writes to a connection the server closed fail; they must not kill the test.
        signal(SIGPIPE, SIG_IGN);
        // Thousands of connections: the test's own descriptors too.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        descriptors_ = files.rlim_cur;
        server_ = std::make_unique<testing::ServerProcess>(args);
        if (GetParam().https) {
            tls_ = SSL_CTX_new(TLS_client_method());
            SSL_CTX_load_verify_locations(tls_, server_->CaFile().c_str(), nullptr);
            SSL_CTX_set_verify(tls_, SSL_VERIFY_PEER, nullptr);
        }
    }
    void TearDown() override {
        if (tls_) SSL_CTX_free(tls_);
    }
    std::unique_ptr<Raw> Connect() { return std::make_unique<Raw>(server_->Port(), tls_); }

    // The game's login, on its own connection, once every 50 ms while the
    // attack runs; every one must be answered within the game's 5 s.
    class CheckLogins {
    public:
        explicit CheckLogins(HostileClientsTest& t) : t_(t), thread_([this] { Run(); }) {}
        ~CheckLogins() {
            done_ = true;
            thread_.join();
        }
        int failures() const { return failures_; }
        int answered() const { return answered_; }

    private:
        void Run() {
            std::unique_ptr<httplib::Client> c;
            if (t_.GetParam().https) {
                auto s = std::make_unique<httplib::Client>(t_.server_->BaseUrl());
                s->set_ca_cert_path(t_.server_->CaFile().c_str());
                s->enable_server_certificate_verification(true);
                c = std::move(s);
            } else {
                c = std::make_unique<httplib::Client>(t_.server_->BaseUrl());
            }
            c->set_connection_timeout(5);
            c->set_read_timeout(5);
            c->set_write_timeout(5);
            while (!done_) {
                auto r = c->Post("/login/v2", {{"deviceudid", "checker"}}, R"({"userID":0})", "application/json");
                if (r && r->status == 200 && r->body.find("\"id\"") != std::string::npos) ++answered_;
                else ++failures_;
                std::this_thread::sleep_for(50ms);
            }
        }
        HostileClientsTest& t_;
        std::atomic<bool> done_{false};
        std::atomic<int> failures_{0}, answered_{0};
        std::thread thread_;
    };

    std::unique_ptr<testing::TestDatabase> db_;
    std::unique_ptr<testing::ServerProcess> server_;
    SSL_CTX* tls_ = nullptr;
    rlim_t descriptors_ = 0;
};

TEST_P(HostileClientsTest, EachAttackIsRefusedOrClosedWhileTheGameIsServed) {
    using Conns = std::vector<std::unique_ptr<Raw>>;
    auto many = [&](size_t n) {
        Conns out;
        for (size_t i = 0; i < n; ++i) out.push_back(Connect());
        return out;
    };
    auto allClosed = [](Conns& conns, std::chrono::milliseconds wait) {
        auto end = Clock::now() + wait;
        size_t closed = 0;
        for (auto& c : conns) closed += c->Closed(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::max(end - Clock::now(), Clock::duration(0))))
                                            ? 1
                                            : 0;
        return closed;
    };
    // One request alone on a connection: what came back, and whether it closed.
    auto once = [&](const std::string& bytes) {
        auto c = Connect();
        c->Send(bytes);
        c->Closed(5s);
        return c;
    };

    struct Row {
        const char* name;
        std::function<void()> attack;  // does it and checks what it met
        const char* logged;            // in the log afterwards
    } rows[] = {
        {"slow-loris headers: one byte every 200 ms on 16 connections",
         [&] {
             Conns conns = many(16);
             for (auto& c : conns) c->Send("POST /login/v2 HTTP/1.1\r\n");
             auto start = Clock::now();
             size_t closed = 0;
             while (closed < conns.size() && Clock::now() - start < 5s) {
                 closed = 0;
                 for (auto& c : conns) {
                     c->Send("X");
                     closed += c->Closed(10ms) ? 1 : 0;
                 }
                 std::this_thread::sleep_for(200ms);
             }
             EXPECT_EQ(closed, conns.size());
         },
         "connection closed: request header not whole within 1 s"},
        {"48 silent connections",
         [&] {
             Conns conns = many(48);
             EXPECT_EQ(allClosed(conns, 5s), conns.size());
         },
         "connection closed: nothing sent within 1 s"},
        {"3000 idle connections",
         [&] {
             size_t n = std::min<size_t>(3000, descriptors_ > 400 ? descriptors_ - 300 : 100);
             Conns conns;
             for (size_t i = 0; i < n; ++i) conns.push_back(std::make_unique<Raw>(server_->Port(), nullptr));
             std::this_thread::sleep_for(300ms);
             EXPECT_EQ(allClosed(conns, 8s), conns.size());
             // Past the cap of 500 the idlest went first, the game's login not among them.
             if (n > 600) {
                 EXPECT_NE(server_->Log().find("idlest (at the cap: 500 open connections at most)"), std::string::npos);
             }
         },
         "connection closed: nothing sent within 1 s"},
        {"a chunked body past the limit",
         [&] {
             auto c = Connect();
             c->Send("POST /login/v2 HTTP/1.1\r\nHost: t\r\ndeviceudid: attacker\r\nTransfer-Encoding: chunked\r\n\r\n");
             // Three times the limit, well within what the server reads and
             // drops after its answer (so its answer is not reset away).
             std::string chunk = "4000\r\n" + std::string(0x4000, 'a') + "\r\n";
             for (int i = 0; i < 12 && c->Send(chunk); ++i) {
             }
             c->Closed(5s);
             EXPECT_EQ(c->Status(), 413) << c->Received().substr(0, 200);
         },
         "connection refused (413): body over 65536 bytes"},
        {"a Content-Length past the limit",
         [&] {
             auto c = once("POST /login/v2 HTTP/1.1\r\nHost: t\r\nContent-Length: 1500000000\r\n\r\n{");
             EXPECT_EQ(c->Status(), 413);
         },
         "connection refused (413): body over 65536 bytes"},
        {"a body that does not come",
         [&] {
             auto c = once("POST /login/v2 HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{");
             EXPECT_EQ(c->Status(), 0);
         },
         "connection closed: request body not whole within 1 s"},
        {"10000 header lines",
         [&] {
             auto c = Connect();
             c->Send("POST /login/v2 HTTP/1.1\r\n");
             for (int i = 0; i < 10000 && c->Send("X-Line-" + std::to_string(i) + ": x\r\n"); ++i) {
             }
             c->Closed(5s);
             EXPECT_EQ(c->Status(), 431);
         },
         "connection refused (431): header over 8192 bytes"},
        {"a request hidden behind a refused request line",
         [&] {
             auto c = once("GARBAGE\r\n" + Post("/login/v2", R"({"userID":0})", "X-Hidden: yes\r\n"));
             EXPECT_EQ(c->Status(), 400);
             EXPECT_EQ(c->Received().find("\"id\""), std::string::npos) << "the hidden login ran";
         },
         "connection refused (400): malformed request"},
        {"duplicate Content-Length",
         [&] {
             for (const char* lengths : {"Content-Length: 12\r\nContent-Length: 12\r\n", "Content-Length: 12, 12\r\n"}) {
                 auto c = once(std::string("POST /login/v2 HTTP/1.1\r\nHost: t\r\ndeviceudid: attacker\r\n") + lengths +
                               "\r\n{\"userID\":0}");
                 EXPECT_EQ(c->Status(), 400) << lengths;
             }
         },
         "connection refused (400): duplicate Content-Length"},
        {"a transfer coding other than chunked",
         [&] {
             auto c = once("POST /login/v2 HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: gzip\r\n\r\n" +
                           Post("/login/v2", R"({"userID":0})"));
             EXPECT_EQ(c->Status(), 400);
             EXPECT_EQ(c->Received().find("\"id\""), std::string::npos);
         },
         "connection refused (400): transfer coding other than chunked"},
        {"1500 ranges (6 KB) of the configuration document",
         [&] {
             std::string ranges = "bytes=0-0";
             for (int i = 1; i < 1500; ++i) ranges += ",0-0";
             auto c = once("GET /config/en/GameConfig.json HTTP/1.1\r\nHost: t\r\nConnection: close\r\nRange: " +
                           ranges + "\r\n\r\n");
             EXPECT_EQ(c->Status(), 200) << "the whole document, once";
             EXPECT_EQ(c->Received().find("multipart"), std::string::npos);
             EXPECT_LT(c->Received().size(), 100'000u);
         },
         "GET /config/en/GameConfig.json player=- device=- 200 ok"},
        {"a body sent after the interim answer to Expect: 100-continue",
         [&] {
             auto c = Connect();
             std::string body = R"({"userID":0})";
             c->Send("POST /login/v2 HTTP/1.1\r\nHost: t\r\ndeviceudid: attacker\r\nExpect: 100-continue\r\n"
                     "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
             c->Closed(500ms);
             EXPECT_EQ(c->Received(), "HTTP/1.1 100 Continue\r\n\r\n");
             c->Send(body);
             c->Closed(5s);
             EXPECT_NE(c->Received().find("HTTP/1.1 200 OK"), std::string::npos);
         },
         "POST /login/v2 player=2 device="},
        {"a fourth request on a connection that may carry three",
         [&] {
             auto c = Connect();
             std::string login = Post("/login/v2", R"({"userID":0})");
             c->Send(login + login + login + login);
             c->Closed(5s);
             const std::string& got = c->Received();
             size_t answers = 0;
             for (size_t at = got.find("HTTP/1.1 200"); at != std::string::npos; at = got.find("HTTP/1.1 200", at + 1))
                 ++answers;
             EXPECT_EQ(answers, 3u);
             EXPECT_NE(got.find("Connection: close"), std::string::npos);
         },
         "POST /login/v2 player=2 device="},
        {"two requests in one write",
         [&] {
             auto c = Connect();
             c->Send(Post("/login/v2", R"({"userID":0})") + Post("/login/v2", R"({"userID":0})", "Connection: close\r\n"));
             c->Closed(5s);
             const std::string& got = c->Received();
             size_t first = got.find("HTTP/1.1 200"), second = got.find("HTTP/1.1 200", first + 1);
             EXPECT_NE(second, std::string::npos) << "each parsed message answered once: " << got.substr(0, 300);
         },
         "POST /login/v2 player=2 device="},
    };

    CheckLogins checks(*this);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.attack();
        const std::string log = server_->Log();
        EXPECT_NE(log.find(row.logged), std::string::npos)
            << row.logged << "\nlast lines of the log:\n"
            << log.substr(log.size() > 1500 ? log.size() - 1500 : 0);
    }
    EXPECT_EQ(checks.failures(), 0);
    EXPECT_GT(checks.answered(), 10);
    // A stop ends whatever a client still does.
    Conns loris = many(4);
    for (auto& c : loris) c->Send("POST /login/v2 HTTP/1.1\r\nX: ");
    auto start = Clock::now();
    EXPECT_EQ(server_->Stop(), 0);
    EXPECT_LT(Clock::now() - start, 5s);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileClientsTest,
                         ::testing::Values(Setup{"sqlite", false}, Setup{"sqlite", true}, Setup{"postgresql", false},
                                           Setup{"postgresql", true}),
                         [](const auto& info) {
                             return info.param.engine + (info.param.https ? "_https" : "_http");
                         });

}  // namespace
}  // namespace morvelith::server
