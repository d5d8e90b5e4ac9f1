// Fixture for client tests against the real game server: one
// morvelith-server per test suite (plain http on loopback, --debug faults),
// and a new device for every test (empty preference store, so the server
// makes a new player).
#pragma once
#include <httplib.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "server/tests/support/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

class GameServerTest : public EngineTest {
protected:
    static void SetUpTestSuite() { server = new morvelith::server::testing::ServerProcess({"--http", "--debug"}); }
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
    static void Fault(const std::string& fault) {
        httplib::Client c(server->Host(), server->Port());
        auto r = c.Post("/debug/fault", fault, "application/json");
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    }
    // The server's request log since this test began.
    std::string ServerLog() const { return server->Log().substr(logStart); }

    static inline morvelith::server::testing::ServerProcess* server = nullptr;
    size_t logStart = 0;
};

}  // namespace testsupport
