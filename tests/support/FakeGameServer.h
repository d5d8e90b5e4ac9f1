// A scripted stand-in for the game server, in the test process on a free
// loopback port (plain http): every POST is recorded, and answered with the
// next reply scripted for its path (leading slashes collapsed, as the real
// server does), else the standing reply of the path, else the notice
// "TIPS:not scripted". The catalogue and the login answer by default, so an
// overseas manager started on it logs in as player 1.
//
//   testsupport::FakeGameServer fake;
//   fake.Answer("/b/shop", R"({"result":true,"currentGold":900})");
//   Abroad2Manager::Instance()->StartServer({fake.Url()});
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace testsupport {

class FakeGameServer {
public:
    struct Received {
        std::string path;  // as sent ("//b/shop")
        std::string body;
        std::string gamePackage;
        std::string deviceudid;
    };

    FakeGameServer();

    std::string Url() const { return web_.Url(""); }

    void Answer(const std::string& path, std::string body, int status = 200);
    void AnswerAlways(const std::string& path, std::string body, int status = 200);

    std::vector<Received> Requests() const;
    // Requests of `path` (slashes collapsed) so far.
    int Count(const std::string& path) const;

    static std::string Normalize(const std::string& path);

private:
    struct Reply {
        std::string body;
        int status = 200;
    };

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Reply>> scripted_;
    std::map<std::string, Reply> standing_;
    std::vector<Received> received_;
    LoopbackHttpServer web_;  // last: stops (and waits for its handlers) first
};

}  // namespace testsupport
