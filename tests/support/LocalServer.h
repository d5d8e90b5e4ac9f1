// The real local game server for client tests: started from its binary on
// a free loopback port with a temporary data folder, trusted through its
// own CA, with its debug faults, its served configuration document, a stop
// and a restart on the same port and folder (a server that goes down and
// comes back).
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "server/tests/support/ServerProcess.h"

namespace testsupport {

class LocalServer {
public:
    // `up` false: only the port and the folder are made (the server ran
    // once to make its CA and chose the port), and Start() brings it up.
    explicit LocalServer(bool up = true) {
        process_ = std::make_unique<morvelith::server::testing::ServerProcess>(
            std::vector<std::string>{"--debug"}, dir_.Path() / "data");
        port_ = process_->Port();
        baseUrl_ = process_->BaseUrl();
        engine::net::Http::SetExtraCaFile(CaFile());
        if (!up) Stop();
    }
    ~LocalServer() {
        Stop();
        engine::net::Http::SetExtraCaFile("");
    }

    void Start() {
        if (process_) return;
        process_ = std::make_unique<morvelith::server::testing::ServerProcess>(
            std::vector<std::string>{"--debug", "--port", std::to_string(port_)}, dir_.Path() / "data");
    }
    // The client's kept connections go first, so the server need not wait
    // for their keep-alive to end.
    void Stop() {
        engine::net::Http::CloseIdleConnections();
        process_.reset();
    }
    bool Up() const { return process_ != nullptr; }

    const std::string& BaseUrl() const { return baseUrl_; }
    std::string ConfigPattern(const char* lang = "en") const {
        return baseUrl_ + "/config/" + lang + "/GameConfig.json?v={0}&t={1}";
    }
    std::string CaFile() const { return (dir_.Path() / "data" / "ca.pem").string(); }
    std::filesystem::path DocumentPath() const { return dir_.Path() / "data" / "GameConfig.json"; }
    std::string Log() const { return process_ ? process_->Log() : ""; }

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
    // The next `count` requests of `path` get the fault `kind`.
    bool Fault(const std::string& path, const std::string& kind, int count = 1) const {
        nlohmann::json body{{"path", path}, {"kind", kind}, {"count", count}, {"delayMs", 3000}};
        auto r = engine::net::Http::FetchBlocking(engine::net::Request::Post(baseUrl_ + "/debug/fault", body.dump()));
        return r.ok();
    }

private:
    morvelith::server::testing::TempDir dir_;
    std::unique_ptr<morvelith::server::testing::ServerProcess> process_;
    int port_ = 0;
    std::string baseUrl_;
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
