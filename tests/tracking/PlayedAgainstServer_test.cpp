// End to end: the game played headless by its own executable against the
// real local server, every tracker on (the served document's switches,
// sampled at probability 1), and what reached the server read back through
// the studio's dashboard: its API, and the page itself in headless Chromium.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One server and two game runs for the suite: a bot wins four levels (its
// first level-pass request fails, which the game logs as an error), then a
// player takes the pass gift by a video and sends the app to the background.
class PlayedAgainstServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new testsupport::LocalServer({.http = true, .rules = [](json& rules) {
                                                   rules["report"]["intervalTime"] = 5;
                                                   rules["limits"]["minLevelSeconds"] = 0;
                                               }});
        // The close handler's second list fires at the first video's close
        // (the desktop MAX stand-in closes with no ad record, so its
        // counts stay at 0).
        json doc = json::parse(server->Document());
        doc["configs"][0]["trackIoConfig"]["ShuShuEval"] = {"times >= 0"};
        doc["configs"][0]["trackIoConfig"]["ShuShuEvents"] = {"RewardAd1"};
        server->WriteDocument(doc.dump());

        dataDir = new morvelith::server::testing::TempDir();
        // What the phone host's TrackingIO start-up leaves: the close
        // handler's condition lists run.
        fs::create_directories(Game());
        ASSERT_TRUE(engine::PlayerPrefs::Open((Game() / "prefs.db").string()));
        engine::PlayerPrefs::SetInt("TrackIOInit", 1);
        engine::PlayerPrefs::Close();

        ASSERT_TRUE(server->Fault("/b/game/pass", "status500"));
        Play("--bot --levels 4");
        // The first upload needs the login, due 30 s into a run; the
        // focus loss after it uploads, and the server's interval of 5 s
        // takes what follows.
        Play("--tap Canvas/StartPanel/play --tap Window/ContinueWindow/Content/continue"
             " --tap Window/PassGiftBagWindow/Content/top/claim --tap wait:35 --tap blur --tap wait:1 --tap focus"
             " --seconds 12");
    }
    static void TearDownTestSuite() {
        delete server;
        delete dataDir;
        server = nullptr;
        dataDir = nullptr;
    }

    static fs::path Game() { return dataDir->Path() / "game"; }
    static void Play(const std::string& args) {
        testsupport::ProcessResult r = testsupport::RunGame("--headless --seed 5 --data-dir '" + Game().string() +
                                                            "' --server " + server->BaseUrl() + " " + args);
        ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    }
    static json Api(const std::string& target) {
        httplib::Client c(server->Host(), server->Port());
        auto r = c.Get(target);
        return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
    }
    // The events stored, oldest first.
    static std::vector<json> Events() {
        json page = Api("/dashboard/api/events?limit=500")["events"];
        std::vector<json> out(page.rbegin(), page.rend());
        return out;
    }
    static std::vector<json> Named(const std::string& name) {
        std::vector<json> out;
        for (const json& e : Events())
            if (e["name"] == name) out.push_back(e);
        return out;
    }

    static inline testsupport::LocalServer* server = nullptr;
    static inline morvelith::server::testing::TempDir* dataDir = nullptr;
};

TEST_F(PlayedAgainstServerTest, WhatTheGameTracksIsStoredWithItsParametersAndItsErrorOnce) {
    // The first level starts before the configuration has come: dropped, as
    // every event before the run is sampled.
    std::set<std::string> levels;
    for (const json& e : Named("LevelEnd")) levels.insert(e["params"].value("level", ""));
    EXPECT_EQ(levels, (std::set<std::string>{"1", "2", "3", "4"}));
    EXPECT_FALSE(Named("LevelStart").empty());
    for (const json& e : Named("LevelStart")) EXPECT_TRUE(e["params"].contains("level"));

    // The phone host's ad events carry the impression's revenue.
    for (const char* name : {"Uparpu_Banner_Show", "Uparpu_RewardedVideo_Show"}) {
        SCOPED_TRACE(name);
        auto shown = Named(name);
        ASSERT_FALSE(shown.empty());
        const json& p = shown[0]["params"];
        EXPECT_GT(std::stod(p.value("publisher_revenue", "0")), 0);
        EXPECT_TRUE(p.contains("adunit_format"));
    }
    // Around the claim's video: the ad manager's request, the SDK's show,
    // and the close handler's condition met after it.
    for (const char* name : {"CanShowReward", "RewardVideo_ReqeustShow", "Max_RewardedVideo_Show", "RewardAd1"})
        EXPECT_FALSE(Named(name).empty()) << name;
    EXPECT_EQ(Named("RewardAd1").size(), 1u);
    // The focus loss, and the return.
    EXPECT_EQ(Named("Base_Backstage").size(), 1u);
    EXPECT_EQ(Named("Base_Reception").size(), 1u);

    // Nothing twice.
    std::set<std::string> seen;
    for (const json& e : Events())
        EXPECT_TRUE(seen.insert(e["device"].dump() + e["clientTime"].dump() + e["name"].dump() + e["params"].dump()).second)
            << e.dump();

    json errors = Api("/dashboard/api/errors")["errors"];
    int failedPass = 0;
    for (const json& e : errors) failedPass += e["condition"].get<std::string>().find("Network Error GCGamePass") != std::string::npos;
    EXPECT_EQ(failedPass, 1) << errors.dump(1);
    EXPECT_EQ(Api("/dashboard/api/overview?days=1")["runs"], json::array({2}));
}

// Requests a browser sends to any other origin: it is told to use this as
// its proxy, which loopback (the dashboard) bypasses.
class RecordingProxy {
public:
    RecordingProxy() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0) continue;
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                char buf[512];
                ssize_t n = recv(c, buf, sizeof buf, 0);
                std::lock_guard lock(mutex_);
                seen_.emplace_back(buf, n > 0 ? size_t(n) : 0);
                close(c);
            }
        });
    }
    ~RecordingProxy() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

TEST_F(PlayedAgainstServerTest, TheDashboardShowsThePlayInABrowserAndPlayersTextOnlyAsText) {
    const std::string chromium = Chromium();
    if (chromium.empty()) GTEST_SKIP() << "no chromium (Debian's package chromium) on this machine";

    // Names and parameters are the players' to choose.
    json hostile = {{"version", "1.0.0"}, {"gamePackage", "x"}, {"deviceUDID", "hostile-device"}, {"playerId", ""},
                    {"batchTrackData",
                     {{{"eventName", "<img src=x onerror=alert(1)>"}, {"clientTime", 1798880000000},
                       {"extendParams", {{"note", "<script src=http://198.51.100.7/x.js></script>"}}}}}}};
    httplib::Client c(server->Host(), server->Port());
    ASSERT_EQ(c.Post("//report/batch/event", hostile.dump(), "application/json")->status, 200);
    // The game's player as the server holds it.
    const json profile = json::parse(std::ifstream(Game() / "device_profile.json"));
    httplib::Headers device = {{"deviceudid", profile["deviceUniqueIdentifier"].get<std::string>()}, {"gamePackage", "t"}};
    const json player = json::parse(c.Post("/login/v2", device, R"({"userID":0})", "application/json")->body);

    RecordingProxy proxy;
    ASSERT_GT(proxy.port(), 0);
    morvelith::server::testing::TempDir profileDir;
    const size_t logFrom = server->Log().size();
    std::string cmd = "'" + chromium + "' --headless --disable-gpu --disable-quic --no-first-run"
                      " --disable-background-networking --disable-component-update --disable-sync"
                      " --user-data-dir='" + profileDir.Path().string() + "'" +
                      (geteuid() == 0 ? " --no-sandbox" : "") + " --proxy-server=http://127.0.0.1:" +
                      std::to_string(proxy.port()) + " --virtual-time-budget=10000 --dump-dom '" + server->BaseUrl() +
                      "/dashboard?names=LevelStart,LevelEnd' 2>/dev/null";
    std::string dom;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) dom.append(buf, n);
    ASSERT_EQ(pclose(p), 0);

    ASSERT_NE(dom.find("data-loaded=\"1\""), std::string::npos) << dom.substr(0, 2000);
    for (const char* name : {"LevelStart", "LevelEnd", "Uparpu_RewardedVideo_Show", "Base_Backstage"})
        EXPECT_NE(dom.find("<td class=\"name\">" + std::string(name) + "</td>"), std::string::npos) << name;
    EXPECT_TRUE(std::regex_search(dom, std::regex(R"(<rect class="bar"[^>]*data-name="LevelEnd")"))) << "a LevelEnd bar";
    char cash[32];
    std::snprintf(cash, sizeof cash, "%.2f", player["sumCash"].get<double>());
    EXPECT_TRUE(std::regex_search(dom, std::regex("<tr data-player=\"" + player["id"].dump() + "\">.*?<td class=\"num gold\">" +
                                                  player["currentGold"].dump() + "</td><td class=\"num cash\">\\$" + cash +
                                                  "</td>")))
        << "the player with the server's balances";
    // Text, never markup.
    EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(dom.find("&lt;script src=http://198.51.100.7/x.js&gt;&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    EXPECT_EQ(dom.find("<script src=\"http"), std::string::npos);
    // Nothing from another origin, and only the dashboard from this one.
    // Chromium calls its own services (update, account, autofill, time)
    // whatever page it shows, even about:blank; they are left out.
    for (const std::string& request : proxy.Seen()) {
        const std::string line = request.substr(0, request.find('\r'));
        EXPECT_EQ(line.find("198.51.100.7"), std::string::npos) << line;
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(^[A-Z]+ (http://)?[a-z0-9.-]+\.(google\.com|googleapis\.com|gvt1\.com)[:/])")))
            << line;
    }
    std::istringstream log(server->Log().substr(logFrom));
    int requests = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("GET ", 0) != 0) continue;
        ++requests;
        EXPECT_EQ(line.rfind("GET /dashboard", 0), 0u) << line;
        EXPECT_NE(line.find(" 200 ok"), std::string::npos) << line;
    }
    EXPECT_GE(requests, 7) << "the page, its style and script, and four API calls";
}

}  // namespace
