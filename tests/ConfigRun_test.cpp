// The game executable and the local server together: the remote
// configuration first when the server answers, the stored copy and a
// playable title without the network, and a player's session whose rewards
// and purchases the server keeps.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "game/net/CGBase.h"
#include "game/puzzle/windows/GainPropData.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunGame;

// Deletes what an earlier run left, so each test starts without stored data. The folder itself is
// not created here, only its path returned.
std::string Folder(const char* name) {
    const fs::path dir = fs::path(engine::Application::persistentDataPath) / name;
    fs::remove_all(dir);
    return dir.string();
}

TEST(GameWithServer, TheRemoteDocumentComesFirstWhenTheServerAnswers) {
    testsupport::LocalServer server;
    // r.status is compared with 0 as a whole, so a nonzero exit and a death by signal both fail
    // the check.
    auto r = RunGame("--headless --seconds 10 --data-dir '" + Folder("run-remote") + "' --server " +
                     server.BaseUrl() + " --ca '" + server.CaFile() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Config Loaded!"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("use local gameconfig!"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Abroad2Manager.loadConfig"), std::string::npos) << "the remote delivery ran the gate";
    EXPECT_NE(server.Log().find("GET /config/"), std::string::npos);
}

TEST(GameWithServer, OfflineTheStoredCopyServesAndTheTitleWorks) {
    // The server runs and its address is passed although the game is offline: only then does a log
    // without "GET /config/" show that the game held the request back, not that it had nowhere to
    // send it.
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

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    // Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// A value of the game's preference store, as text; none when absent.
std::optional<std::string> Pref(const std::string& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    // Opened read-only, so a missing prefs.db makes the open fail and the result stays empty,
    // where a default open would create the file.
    if (sqlite3_open_v2((dataDir + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into value first.
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    // Also reached when the open failed, since SQLite usually hands out a handle even then and it
    // has to be closed.
    sqlite3_close(db);
    return value;
}

// What the server answers a login of the device that used `dataDir`.
nlohmann::json DeviceLogin(const testsupport::LocalServer& server, const std::string& dataDir) {
    const auto udid = Pref(dataDir, "__CommonUtils_UDID___");
    if (!udid) return nullptr;
    engine::net::Request login = engine::net::Request::Post(server.BaseUrl() + "/login/v2", R"({"userID":0})");
    login.Header("deviceudid", *udid);
    auto answer = engine::net::Http::FetchBlocking(std::move(login));
    return answer.ok() ? nlohmann::json::parse(answer.body, nullptr, false) : nlohmann::json();
}

// A headless player against the server on a free port: four moves within
// two cooldowns ask for the game pass twice, both answers reach the game
// and open the money window, closed each time (the cooldown starts then);
// after the first level a shuffle bought at the price the window shows is
// paid on the server and in the stored mirror.
TEST(GameWithServer, APlayersMovesAndPurchaseReachTheServer) {
    testsupport::LocalServer server(
        {.rules = [](nlohmann::json& rules) { rules["newPlayer"]["gold"] = GainPropData::kPrice; }});
    const int cooldown = nlohmann::json::parse(server.Document())["configs"][0]["popRedPacket"].get<int>();
    const std::string closeMoney = " --tap UIFramework/GameUIManager/UIRoot/Abroad2GetMoneyWindow/Content/close";
    std::string taps = "--tap Canvas/StartPanel/play --tap move" + closeMoney + " --tap move --tap wait:" +
                       std::to_string(cooldown + 1) + " --tap move" + closeMoney + " --tap move" +
                       " --tap Window/PassGiftBagWindow/Content/close";
    for (int i = 0; i < 10; ++i) taps += " --tap Canvas/PropPanel/frame/props/random";  // none left then
    taps += " --tap wait:3 --tap Canvas/PropPanel/frame/props/random --tap Window/GainPropWindow/Content/shop";
    const std::string data = Folder("run-play");
    auto r = RunGame("--headless --ads none --seconds 2 --data-dir '" + data + "' --server " + server.BaseUrl() +
                     " --ca '" + server.CaFile() + "' " + taps);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string log = server.Log();
    EXPECT_EQ(Count(r.out, "Network Send====GCGamePass"), 2) << r.out;
    EXPECT_EQ(Count(r.out, "receiveGamePass: unclaimedRed "), 2) << r.out;
    EXPECT_EQ(Count(log, "POST //b/game/pass player=1 device="), 2) << log;
    // Every request answered, the report tracker's login among them ("ok, 0 event rules").
    EXPECT_EQ(Count(log, " 200 ok"), Count(log, "POST ") + Count(log, "GET ")) << log;

    EXPECT_EQ(Count(log, "POST //b/shop player=1 device="), 1) << log;
    EXPECT_EQ(Pref(data, "PlayerId"), "1");
    EXPECT_EQ(Pref(data, "randomCount"), "1") << "the prop bought";
    EXPECT_EQ(Pref(data, "1PlayerGold"), "0") << "the price taken from the mirror";
    EXPECT_EQ(DeviceLogin(server, data)["currentGold"], 0) << "and on the server";
}

// The status is a raw wait status, where exit code 2 reads as 512, so it is unpacked with the
// macros; WIFEXITED comes first because WEXITSTATUS means nothing for a process ended by a signal.
// A malformed --server value must exit with 2, an unusable --ca file with 1.
TEST(GameWithServer, BadServerFlagsAreRefused) {
    auto bad = RunGame("--headless --frames 1 --server ftp://127.0.0.1:1");
    EXPECT_TRUE(WIFEXITED(bad.status) && WEXITSTATUS(bad.status) == 2) << bad.out;
    EXPECT_NE(bad.out.find("--server wants a base address"), std::string::npos);
    // The scheme is fine here; the path behind the port is what makes it more than a base address.
    auto path = RunGame("--headless --frames 1 --server https://127.0.0.1:1/config");
    EXPECT_TRUE(WIFEXITED(path.status) && WEXITSTATUS(path.status) == 2) << path.out;
    auto ca = RunGame("--headless --frames 1 --data-dir '" + Folder("run-bad-ca") + "' --ca /no/such/ca.pem");
    EXPECT_TRUE(WIFEXITED(ca.status) && WEXITSTATUS(ca.status) == 1) << ca.out;
    EXPECT_NE(ca.out.find("--ca /no/such/ca.pem"), std::string::npos) << ca.out;
}

}  // namespace

// The bot plays the economy: every money window that opens is claimed; its
// last line holds the balances, and the server answers the same to a later
// login of that device. Each claim went through the video gate and was
// counted there.
TEST(GameWithServer, TheBotClaimsEveryRewardAndEndsWithTheServersBalances) {
    testsupport::LocalServer server({.http = true});
    const std::string data = Folder("run-bot");
    auto r = RunGame("--headless --bot --levels 3 --data-dir '" + data + "' --server " + server.BaseUrl());
    ASSERT_EQ(r.status, 0) << r.out;
    const size_t at = r.out.rfind("bot: levels won 3, final score ");
    ASSERT_NE(at, std::string::npos) << r.out;
    char money[32] = {};
    int gold = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find(", money ", at), ", money %31[0-9.], gold %d", money, &gold), 2)
        << r.out.substr(at);
    std::ifstream logFile(data + "/log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    const int claims = Count(log, "Network Send====GCReceiveReward");
    EXPECT_GE(claims, 1) << "three levels open the money window";
    EXPECT_EQ(Pref(data, "REWARD_AD_COUNT"), std::to_string(claims));
    EXPECT_GT(std::stod(money), 0);

    const nlohmann::json player = DeviceLogin(server, data);
    ASSERT_TRUE(player.is_object());
    EXPECT_EQ(vesk::CGBase::MoneyText(player["sumCash"].get<double>()), money);
    EXPECT_EQ(player["currentGold"], gold);
}
