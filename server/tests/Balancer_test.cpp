// The documented way past one process: several servers on one PostgreSQL
// behind HAProxy (TCP mode, TLS passed through, health checks on GET
// /health, the client's address sent in a PROXY line). One server is killed
// while players play; they go on through the other, and every payment is
// there exactly once.
#include <httplib.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/tests/support/ServerProcess.h"
#include "server/tests/support/TestPostgres.h"

extern char** environ;

namespace morvelith::server {
namespace {

using nlohmann::json;
using testing::ServerProcess;
using testing::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<std::string> Haproxy() {
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/usr/bin", "/usr/local/bin"})
        if (::access((std::string(dir) + "/haproxy").c_str(), X_OK) == 0) return std::string(dir) + "/haproxy";
    return std::nullopt;
}

int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// HAProxy in the foreground, its output in `log`; stopped with the object.
class Balancer {
public:
    Balancer(const std::string& exe, const fs::path& config, const fs::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> args = {exe, "-db", "-f", config.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Balancer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

int64_t Minor(const json& v) { return std::llround(v.get<double>() * 100); }

// A player of its own through the balancer, who keeps every balance the
// server acknowledged. A request that fails (its server killed under it)
// is followed by a login that tells whether it was done; what was done is
// never asked for again.
class Bot {
public:
    Bot(int port, const fs::path& ca, std::string device, const std::vector<int64_t>& gifts, int64_t price)
        : client_("127.0.0.1", port), device_(std::move(device)), gifts_(gifts.begin(), gifts.end()), price_(price) {
        client_.set_ca_cert_path(ca.c_str());
        client_.enable_server_certificate_verification(true);
        client_.set_connection_timeout(5);
        client_.set_read_timeout(5);
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);  // headers and body leave in two writes
    }

    // Level after level: the level-pass offer and its claim, the gift, now
    // and then a purchase.
    void Play(int levels, std::atomic<int>& progress) {
        json first;
        for (int i = 0; i < 100 && !(first = Login()).is_object(); ++i) std::this_thread::sleep_for(50ms);
        if (!first.is_object()) return Fail("no first login");
        id_ = first["id"];
        cash_ = Minor(first["sumCash"]);
        gold_ = startGold_ = first["currentGold"];
        for (int level = 1; level <= levels && problem_.empty(); ++level) {
            Until(Doing::Nothing, [&] { return Offer(); });
            Until(Doing::Claim, [&] { return ClaimOffer(); });
            Until(Doing::Gift, [&] { return ClaimGift(level); });
            if (level % 3 == 0 && gold_ >= price_) Until(Doing::Buy, [&] { return Buy(); });
            ++progress;
            done_ = level;
        }
    }
    json Login() { return Post("/login/v2", json::object()); }

    int64_t credits = 0, giftGold = 0, costs = 0;
    int failures = 0;
    int levelsDone() const { return done_; }
    int64_t startGold() const { return startGold_; }
    const std::string& problem() const { return problem_; }

private:
    enum class Doing { Nothing, Claim, Gift, Buy };

    json Post(const std::string& path, json body) {
        body["userID"] = id_;
        auto r = client_.Post(path.c_str(), {{"deviceudid", device_}, {"gamePackage", "com.test"}}, body.dump(),
                              "application/json");
        if (!r || r->status != 200 || r->body.rfind("TIPS", 0) == 0) return nullptr;
        return json::parse(r->body, nullptr, false);
    }
    // Again until it is answered, or found done by the login after a failure.
    template <class Step>
    void Until(Doing doing, Step step) {
        doing_ = doing;
        found_ = false;
        for (int attempt = 0; problem_.empty() && !found_ && !step(); ++attempt) {
            if (attempt == 100) Fail("no answer");
            ++failures;
            std::this_thread::sleep_for(50ms);
            Resync();
        }
        doing_ = Doing::Nothing;
    }
    void Fail(const std::string& what) {
        if (problem_.empty()) problem_ = device_ + ": " + what;
    }
    // The balances as stored: they differ from the kept ones by the step in
    // flight, done once, or not at all.
    void Resync() {
        json r;
        for (int i = 0; i < 100 && !(r = Login()).is_object(); ++i) std::this_thread::sleep_for(50ms);
        if (!r.is_object()) return Fail("no login");
        int64_t cash = Minor(r["sumCash"]), gold = r["currentGold"];
        if (doing_ == Doing::Claim && cash == cash_ + offer_) {
            Paid();
            found_ = true;
        } else if (doing_ == Doing::Gift && gifts_.count(gold - gold_)) {
            Gift(gold - gold_);
            found_ = true;
        } else if (doing_ == Doing::Buy && gold == gold_ - price_) {
            Bought();
            found_ = true;
        }
        if (cash != cash_ || gold != gold_) Fail("stored " + r.dump() + ", kept " + std::to_string(cash_) + " " + std::to_string(gold_));
    }
    void Paid() {
        cash_ += offer_;
        credits += offer_;
        offer_ = 0;
    }
    void Gift(int64_t gold) {
        gold_ += gold;
        giftGold += gold;
    }
    void Bought() {
        gold_ -= price_;
        costs += price_;
    }
    bool Offer() {
        json r = Post("//b/game/pass", json::object());
        if (!r.is_object()) return false;
        offer_ = Minor(r["unclaimedRed"]);
        return true;
    }
    bool ClaimOffer() {
        json r = Post("//b/receive/reward", {{"id", 0}, {"operateType", 1}});
        if (!r.is_object()) return false;
        // Paid by this claim, or by one whose answer was lost: once either way.
        if (Minor(r["sumCash"]) != cash_ + offer_) Fail("claim answered " + r.dump());
        Paid();
        return true;
    }
    bool ClaimGift(int level) {
        json r = Post("//b/receive/reward", {{"id", level}, {"operateType", 2}});
        if (!r.is_object()) return false;
        int64_t got = r["currentGold"].get<int64_t>() - gold_;
        if (!gifts_.count(got)) Fail("gift answered " + r.dump());
        Gift(got);
        return true;
    }
    bool Buy() {
        json r = Post("//b/shop", {{"shopId", 1}});
        if (!r.is_object()) return false;
        if (r["result"] != true || r["currentGold"].get<int64_t>() != gold_ - price_) Fail("purchase answered " + r.dump());
        Bought();
        return true;
    }

    httplib::SSLClient client_;
    std::string device_;
    std::set<int64_t> gifts_;
    int64_t price_;
    int64_t id_ = 0, cash_ = 0, gold_ = 0, offer_ = 0, startGold_ = 0;
    Doing doing_ = Doing::Nothing;
    bool found_ = false;
    int done_ = 0;
    std::string problem_;
};

TEST(BalancerTest, PlayersGoOnThroughHaproxyWhenAServerIsKilledAndEveryPaymentIsThereOnce) {
    auto haproxy = Haproxy();
    if (!haproxy) GTEST_SKIP() << "haproxy is not installed (scripts/setup.sh installs it)";
    MORVELITH_REQUIRE_POSTGRES();
    testing::TestDatabase db;
    TempDir tmp;
    const int port = FreePort();
    const std::string publicUrl = "https://127.0.0.1:" + std::to_string(port);
    constexpr int kPool = 3;
    json rules;
    // One data folder for both: one CA, one certificate, whichever server
    // the balancer picks.
    std::vector<std::string> args = {"--db", db.Url(), "--db-pool", std::to_string(kPool), "--proxy-protocol",
                                     "--public-url", publicUrl};
    ServerProcess a(args, [&](json& r) {
        r["limits"] = {{"passCooldownSeconds", 0}, {"minLevelSeconds", 0}, {"dailyMoney", nullptr}, {"dailyGold", nullptr}};
        r["newPlayer"]["gold"] = 5000;
        rules = r;
    });
    ServerProcess b(args, a.DataDir());

    fs::path config = tmp.Path() / "haproxy.cfg";
    std::ofstream(config) << "global\n"
                             "  maxconn 2000\n"
                             "defaults\n"
                             "  mode tcp\n"
                             "  timeout connect 1s\n"
                             "  timeout client 30s\n"
                             "  timeout server 30s\n"
                             "  retries 3\n"
                             "  option redispatch\n"
                             "frontend game\n"
                             "  bind 127.0.0.1:" << port << "\n"
                             "  default_backend servers\n"
                             "backend servers\n"
                             "  balance roundrobin\n"
                             "  option httpchk\n"
                             "  http-check send meth GET uri /health ver HTTP/1.1 hdr Host localhost\n"
                             "  http-check expect status 200\n"
                             "  default-server send-proxy check check-send-proxy check-ssl verify required ca-file "
                          << a.CaFile().string() << " inter 200ms fall 2 rise 1\n"
                             "  server a 127.0.0.1:" << a.Port() << "\n"
                             "  server b 127.0.0.1:" << b.Port() << "\n";
    Balancer balancer(*haproxy, config, tmp.Path() / "haproxy.log");
    ASSERT_TRUE(balancer.Started());

    // Up, and the document the game downloads names the balancer.
    httplib::SSLClient probe("127.0.0.1", port);
    probe.set_ca_cert_path(a.CaFile().c_str());
    probe.enable_server_certificate_verification(true);
    std::string doc;
    for (int i = 0; i < 100 && doc.empty(); ++i) {
        if (auto r = probe.Get("/config/en/GameConfig.json"); r && r->status == 200) doc = r->body;
        else std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(doc.empty()) << std::ifstream(tmp.Path() / "haproxy.log").rdbuf();
    EXPECT_EQ(json::parse(doc)["configs"][0]["redPacketConfig"]["redPacketServerUrl"], json::array({publicUrl}));

    std::vector<int64_t> gifts = rules["passGift"]["gold"].get<std::vector<int64_t>>();
    const int64_t price = rules["shop"][0]["price"];
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kBots = 4, kLevels = 25;
#else
    constexpr int kBots = 6, kLevels = 60;
#endif
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < kBots; ++i)
        bots.push_back(std::make_unique<Bot>(port, a.CaFile(), "bot-" + std::to_string(i), gifts, price));
    std::atomic<int> progress{0};
    std::vector<std::thread> threads;
    for (auto& bot : bots) threads.emplace_back([&, raw = bot.get()] { raw->Play(kLevels, progress); });
    // A third of the way: server a dies where it stands.
    int most = 0;
    while (progress < kBots * kLevels / 3) {
        most = std::max(most, db.Connections());
        std::this_thread::sleep_for(5ms);
    }
    a.Kill();
    for (auto& t : threads) t.join();
    most = std::max(most, db.Connections());

    for (auto& bot : bots) {
        EXPECT_EQ(bot->problem(), "");
        EXPECT_EQ(bot->levelsDone(), kLevels);
        // What the store holds is what the bot was paid, less what it spent.
        json login = bot->Login();
        ASSERT_TRUE(login.is_object());
        EXPECT_EQ(Minor(login["sumCash"]), bot->credits);
        EXPECT_EQ(login["currentGold"].get<int64_t>(), bot->startGold() + bot->giftGold - bot->costs);
        EXPECT_GT(bot->costs, 0);
    }
    EXPECT_LE(most, 2 * kPool) << "each process keeps to its pool";
    // Both paid: a while it lived, b after.
    EXPECT_NE(a.Log().find("POST //b/receive/reward"), std::string::npos);
    EXPECT_NE(b.Log().find("POST //b/receive/reward"), std::string::npos);
}

// Behind the balancer every connection comes from it: the PROXY line names
// the client, whose address the new-player bucket counts.
TEST(BalancerTest, ThePROXYLineNamesTheClientWhoseNewPlayersAreCounted) {
    ServerProcess server({"--http", "--proxy-protocol"}, [](json& r) {
        r["limits"]["newPlayersPerAddress"] = {{"burst", 1}, {"perHour", 1}};
    });
    auto login = [&](const std::string& proxyLine, const std::string& device) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string got;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            std::string body = R"({"userID":0})";
            std::string request = proxyLine + "POST /login/v2 HTTP/1.1\r\nHost: t\r\ndeviceudid: " + device +
                                  "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\n\r\n" + body;
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            char buf[4096];
            for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        return got.substr(got.find("\r\n\r\n") == std::string::npos ? got.size() : got.find("\r\n\r\n") + 4);
    };
    const std::string refused = "TIPS:too many new players from this address, try again later";
    EXPECT_NE(login("PROXY TCP4 10.1.2.3 127.0.0.1 5000 443\r\n", "p1").find("\"id\":1"), std::string::npos);
    EXPECT_EQ(login("PROXY TCP4 10.1.2.3 127.0.0.1 5001 443\r\n", "p2"), refused);
    EXPECT_NE(login("PROXY TCP6 2001:db8::7 ::1 5002 443\r\n", "p3").find("\"id\":2"), std::string::npos);
    EXPECT_EQ(login("", "p4"), "no PROXY line");
    EXPECT_EQ(login("PROXY TCP4 not-an-address 127.0.0.1 1 2\r\n", "p5"), "malformed PROXY line");
}

}  // namespace
}  // namespace morvelith::server
