// The real local game server for client tests: morvelith-server started from
// its binary on a free loopback port with a temporary data folder, over
// HTTPS trusted through its own CA (or plain http), with its debug faults,
// its served configuration document, rules edited before it first starts,
// its request log, and a stop and a restart on the same port and folder (a
// server that goes down and comes back).
//
// A test that needs a server of its own holds a LocalServer; a suite that
// shares one derives from LocalServerTest (one server for the suite, plain
// http, and a new device for every test).
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "server/tests/support/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

class LocalServer {
public:
    struct Options {
        // False: only the port and the folder are made (the server ran once
        // to make its CA and chose the port), and Start() brings it up.
        bool up = true;
        bool http = false;    // plain http instead of HTTPS
        bool trustCa = true;  // the engine's HTTP client trusts its CA (HTTPS only)
        // Edits the shipped rules (server-config.json) before the first start.
        std::function<void(nlohmann::json&)> rules = nullptr;
    };

    LocalServer() : LocalServer(Options{}) {}
    explicit LocalServer(bool up) : LocalServer(Options{.up = up}) {}
    explicit LocalServer(Options options) : options_(std::move(options)) {
        if (options_.rules) WriteRules();
        process_ = std::make_unique<morvelith::server::testing::ServerProcess>(Args(), DataDir());
        port_ = process_->Port();
        baseUrl_ = process_->BaseUrl();
        if (Trusted()) engine::net::Http::SetExtraCaFile(CaFile());
        if (!options_.up) Stop();
    }
    ~LocalServer() {
        Stop();
        if (Trusted()) engine::net::Http::SetExtraCaFile("");
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void Start() {
        if (process_) return;
        std::vector<std::string> args = Args();
        args.insert(args.end(), {"--port", std::to_string(port_)});
        process_ = std::make_unique<morvelith::server::testing::ServerProcess>(args, DataDir());
    }
    // The client's kept connections go first, so the server need not wait
    // for their keep-alive to end.
    void Stop() {
        engine::net::Http::CloseIdleConnections();
        if (process_) log_ += process_->Log();
        process_.reset();
    }
    bool Up() const { return process_ != nullptr; }

    const std::string& BaseUrl() const { return baseUrl_; }
    std::string Host() const { return "127.0.0.1"; }
    int Port() const { return port_; }
    std::string ConfigPattern(const char* lang = "en") const {
        return baseUrl_ + "/config/" + lang + "/GameConfig.json?v={0}&t={1}";
    }
    std::string CaFile() const { return (DataDir() / "ca.pem").string(); }
    std::filesystem::path DataDir() const { return dir_.Path() / "data"; }
    std::filesystem::path DocumentPath() const { return DataDir() / "GameConfig.json"; }
    // Its notes and request log, over every start so far.
    std::string Log() const { return log_ + (process_ ? process_->Log() : ""); }

    // The document the server serves from now on (read at every request).
    void WriteDocument(const std::string& text) const {
        std::ofstream(DocumentPath(), std::ios::binary | std::ios::trunc) << text;
    }
    std::string Document() const {
        std::ifstream in(DocumentPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A POST to a debug endpoint ("/debug/fault", "/debug/clock"); true
    // when the server took it.
    bool Debug(const std::string& endpoint, const std::string& body) const {
        auto r = engine::net::Http::FetchBlocking(engine::net::Request::Post(baseUrl_ + endpoint, body));
        return r.ok() && r.status == 200;
    }
    // The next `count` requests of `path` get the fault `kind`.
    bool Fault(const std::string& path, const std::string& kind, int count = 1) const {
        nlohmann::json body{{"path", path}, {"kind", kind}, {"count", count}, {"delayMs", 3000}};
        return Debug("/debug/fault", body.dump());
    }

private:
    bool Trusted() const { return !options_.http && options_.trustCa; }
    std::vector<std::string> Args() const {
        std::vector<std::string> args{"--debug"};
        if (options_.http) args.push_back("--http");
        return args;
    }
    // The data folder made as the server makes it, with the edited rules in
    // it; the server keeps a rules file it finds there.
    void WriteRules() const {
        namespace fs = std::filesystem;
        fs::create_directories(DataDir());
        fs::permissions(DataDir(), fs::perms::owner_all, fs::perm_options::replace);
        std::ifstream in(MORVELITH_SERVER_DEFAULT_RULES);
        nlohmann::json rules = nlohmann::json::parse(in, nullptr, false);
        if (rules.is_discarded()) throw std::runtime_error(MORVELITH_SERVER_DEFAULT_RULES ": not JSON");
        options_.rules(rules);
        std::ofstream(DataDir() / "server-config.json") << rules.dump(2);
    }

    Options options_;
    morvelith::server::testing::TempDir dir_;
    std::unique_ptr<morvelith::server::testing::ServerProcess> process_;
    int port_ = 0;
    std::string baseUrl_;
    std::string log_;  // of the runs before the current one
};

// One plain-http server for the whole suite, and a new device for every
// test (an empty preference store, so the server makes a new player).
class LocalServerTest : public EngineTest {
protected:
    static void SetUpTestSuite() { server = new LocalServer(LocalServer::Options{.http = true}); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        // Read now (the game reads it at start): its log switch is off
        // without a debug build, and these tests read the log.
        VeskGames::BuildTools::Config::AppConfig::Instance();
        engine::Log::SetEnabled(true);
        logStart = server->Log().size();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    // The next request of a path meets a fault: the server's /debug/fault body.
    static void Fault(const std::string& fault) { ASSERT_TRUE(server->Debug("/debug/fault", fault)) << fault; }
    // The server's request log since this test began.
    std::string ServerLog() const { return server->Log().substr(logStart); }

    static inline LocalServer* server = nullptr;
    size_t logStart = 0;
};

// Frames of 1/60 s until `done`, giving transfers real time (1 ms a frame)
// and giving up after `realSeconds`; true when done.
inline bool RunFramesUntil(const std::function<bool()>& done, double realSeconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Engine::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
