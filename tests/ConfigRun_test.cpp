// The game executable and the local server together: the remote
// configuration first when the server answers, the stored copy and a
// playable title without the network.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunGame;

std::string Folder(const char* name) {
    const fs::path dir = fs::path(engine::Application::persistentDataPath) / name;
    fs::remove_all(dir);
    return dir.string();
}

TEST(GameWithServer, TheRemoteDocumentComesFirstWhenTheServerAnswers) {
    testsupport::LocalServer server;
    auto r = RunGame("--headless --seconds 10 --data-dir '" + Folder("run-remote") + "' --server " +
                     server.BaseUrl() + " --ca '" + server.CaFile() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Config Loaded!"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("use local gameconfig!"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Abroad2Manager.loadConfig"), std::string::npos) << "the remote delivery ran the gate";
    EXPECT_NE(server.Log().find("GET /config/"), std::string::npos);
}

TEST(GameWithServer, OfflineTheStoredCopyServesAndTheTitleWorks) {
    testsupport::LocalServer server;
    auto r = RunGame("--headless --offline --tap Canvas/StartPanel/play --seconds 1 --data-dir '" +
                     Folder("run-offline") + "' --server " + server.BaseUrl());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("use local gameconfig!"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tap: Canvas/StartPanel/play"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trackEvent:LevelStart"), std::string::npos) << "a level started";
    EXPECT_EQ(r.out.find("Abroad2Manager.loadConfig"), std::string::npos);
    EXPECT_EQ(server.Log().find("GET /config/"), std::string::npos) << "no request left the game";
}

TEST(GameWithServer, BadServerFlagsAreRefused) {
    auto bad = RunGame("--headless --frames 1 --server ftp://127.0.0.1:1");
    EXPECT_TRUE(WIFEXITED(bad.status) && WEXITSTATUS(bad.status) == 2) << bad.out;
    EXPECT_NE(bad.out.find("--server wants a base address"), std::string::npos);
    auto path = RunGame("--headless --frames 1 --server https://127.0.0.1:1/config");
    EXPECT_TRUE(WIFEXITED(path.status) && WEXITSTATUS(path.status) == 2) << path.out;
    auto ca = RunGame("--headless --frames 1 --data-dir '" + Folder("run-bad-ca") + "' --ca /no/such/ca.pem");
    EXPECT_TRUE(WIFEXITED(ca.status) && WEXITSTATUS(ca.status) == 1) << ca.out;
    EXPECT_NE(ca.out.find("--ca /no/such/ca.pem"), std::string::npos) << ca.out;
}

}  // namespace
