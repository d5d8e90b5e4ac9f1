#pragma once
// Starts the real morvelith-server on a free loopback port with its own
// temporary data folder, and stops it. Free of the test framework, so any
// test program that talks to the server (the client's too) can use it.
//
//   ServerProcess server({"--http", "--debug"});
//   httplib::Client c(server.Host(), server.Port());
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvelith::server::testing {

// A folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ServerProcess {
public:
    // Extra arguments after --data-dir and --port 0. With an empty dataDir the
    // server gets a fresh temporary one.
    explicit ServerProcess(std::vector<std::string> args = {}, std::filesystem::path dataDir = {});
    // A fresh temporary folder holding the shipped rules (server-config.json)
    // as `edit` leaves them.
    ServerProcess(std::vector<std::string> args, const std::function<void(nlohmann::json&)>& edit);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& BaseUrl() const { return baseUrl_; }  // e.g. "http://127.0.0.1:40123"
    std::string Host() const { return "127.0.0.1"; }
    int Port() const { return port_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path CaFile() const { return dataDir_ / "ca.pem"; }
    // Everything the server wrote to stderr so far: its notes and request log.
    std::string Log() const;

    // SIGTERM, then waits; returns the exit status (128 + signal when killed).
    int Stop();
    // SIGKILL: the process ends wherever it is.
    void Kill();

    // Runs the server to its end (for refused command lines): exit status and stderr.
    static int RunToEnd(const std::vector<std::string>& args, std::string* err = nullptr);

private:
    void Start(std::vector<std::string> args, std::filesystem::path dataDir);

    std::unique_ptr<TempDir> ownDir_;
    std::filesystem::path dataDir_;
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string baseUrl_;
};

}  // namespace morvelith::server::testing
