#include "game/config/ConfigManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/GameConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalServer.h"

namespace {

using engine::PlayerPrefs;
using testsupport::LocalServer;
using testsupport::RunFramesUntil;
using VeskGames::Config::ConfigManager;
using VeskGames::Config::GameConfigHelper;
using VeskGames::Config::IGameConfig;

struct Host : engine::Component {};

constexpr const char* kStoredServer = "https://127.0.0.1:47443";  // what the stored copy names

// Where a delivered variant came from: the served document points the
// reward server at the server that served it.
std::string Origin(const GameConfig& c) {
    if (!c.redPacketConfig || !c.redPacketConfig->redPacketServerUrl || c.redPacketConfig->redPacketServerUrl->empty())
        return "?";
    return c.redPacketConfig->redPacketServerUrl->front();
}

class ConfigLoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::DeleteAll();
        engine::net::Http::SetOffline(false);
    }

    ConfigManager<GameConfig>* loader() { return ConfigManager<GameConfig>::Instance(); }

    // Starts the loader on a fresh host with callbacks that note what they
    // heard and in which frame.
    void Start(const std::string& pattern) {
        auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
        GameConfigHelper::SetonConfigLoadedEvent([this](std::shared_ptr<IGameConfig>) { Note("helperLoaded"); });
        GameConfigHelper::SetonRemoteConfigLoadedEvent([this](std::shared_ptr<IGameConfig> c) {
            Note("helperRemote");
            EXPECT_EQ(c, GameConfigHelper::Instance) << "the remote configuration is set before its callbacks";
        });
        loader()->Init(
            host, pattern,
            [this](std::shared_ptr<GameConfig> c) {
                Note("loaded " + Origin(*c));
                EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
            },
            [this] { Note("failed"); }, nullptr,
            [this](std::shared_ptr<GameConfig> c) { Note("remote " + Origin(*c)); });
    }
    void Note(const std::string& what) {
        calls.push_back(what);
        frames.push_back(engine::Time::frameCount);
    }
    bool Heard(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }

    std::vector<std::string> calls;
    std::vector<int> frames;
};

// The server answers at the first request: the first and the remote
// callbacks in order, in one routine step, and no stored copy read.
TEST_F(ConfigLoaderTest, ServerUpGivesBothDeliveriesInOneStep) {
    LocalServer server;
    Start(server.ConfigPattern());
    ASSERT_TRUE(RunFramesUntil([&] { return calls.size() >= 4; }));
    const std::string b = server.BaseUrl();
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded " + b, "helperLoaded", "remote " + b, "helperRemote"}));
    EXPECT_EQ(frames.front(), frames.back()) << "one routine step";
    EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_EQ(GameConfigHelper::Instance, loader()->config);
    EXPECT_TRUE(loader()->configLoaded && loader()->remoteLoaded);
    EXPECT_TRUE(Logged("Config Loaded!"));
    EXPECT_FALSE(Logged("use local gameconfig!"));
    EXPECT_FALSE(Logged("Start Load Remote Config!"));
    EXPECT_EQ(CountLogged("Load Config. ReadLocal="), 1) << "one download";
    EXPECT_EQ(PlayerPrefs::GetString("userLabel"), "UserA");
    RunFramesUntil([] { return false; }, 0.3);
    EXPECT_EQ(calls.size(), 4u) << "nothing fires twice";
}

// Down at the first start: the stored variant serves, the download is
// retried every second, and when the server comes up the remote variant
// replaces it with the remote callbacks once, in order.
TEST_F(ConfigLoaderTest, ServerDownThenUpDeliversTheStoredCopyThenTheRemoteOne) {
    LocalServer server(false);
    Start(server.ConfigPattern());
    ASSERT_TRUE(RunFramesUntil([&] { return Heard("helperLoaded"); }));
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("loaded ") + kStoredServer, "helperLoaded"}));
    EXPECT_TRUE(Logged("use local gameconfig!"));
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_TRUE(loader()->configLoaded);
    EXPECT_FALSE(loader()->remoteLoaded);
    EXPECT_EQ(Origin(*loader()->GetConfig()), kStoredServer);

    // Two more failed attempts, a second apart, each at a new address.
    const std::string first = loader()->RequestUrl();
    clockMs += 1000;
    EXPECT_NE(loader()->RequestUrl(), first) << "the time stamp defeats caches";
    EXPECT_NE(first.find("?v=1.0.0&t="), std::string::npos) << first;
    ASSERT_TRUE(RunFramesUntil([&] { return CountLogged("Load Config. ReadLocal=False") >= 2; }));
    EXPECT_EQ(calls.size(), 2u);

    server.Start();
    ASSERT_TRUE(RunFramesUntil([&] { return Heard("helperRemote"); }));
    const std::string b = server.BaseUrl();
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("loaded ") + kStoredServer, "helperLoaded", "remote " + b,
                                               "helperRemote"}));
    EXPECT_TRUE(Logged("Remote Config Loaded!"));
    EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_EQ(Origin(*loader()->GetConfig()), b);
    const int attempts = CountLogged("Load Config. ReadLocal=");
    RunFramesUntil([] { return false; }, 0.3);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(CountLogged("Load Config. ReadLocal="), attempts) << "no download after the remote one";
}

// A remote body that is not a usable document counts as a failed download,
// at the first attempt (the stored copy serves) and at a retry (the stored
// copy stays): it never replaces a good document and the download goes on.
// The failure is logged in full once; each retry failing alike writes one
// line, without a backtrace.
TEST_F(ConfigLoaderTest, ABadRemoteDocumentIsAFailedDownload) {
    LocalServer server;
    const std::string good = server.Document();
    const std::string path = "/config/en/GameConfig.json";
    struct Case {
        const char* name;
        const char* fault;     // a server fault, or
        std::string document;  // a served document
        const char* logged;
    };
    const Case cases[] = {
        {"malformed body", "malformed", "", "not JSON"},
        {"empty body", "empty", "", "the reply is empty"},
        {"status 500", "status500", "", "500"},
        {"a notice instead of a document", "notice", "", "not JSON"},
        {"configs not an array", nullptr, R"({"configs": {"userLabel": "A"}})", "configs is not an array"},
        {"configs empty", nullptr, R"({"configs": []})", "configs is empty"},
        {"configs holding a null", nullptr, R"({"configs": [null]})", "configs[0] is not an object"},
        {"no configs", nullptr, R"({"enableConfigLoader": false})", "configs is missing"},
        {"not an object", nullptr, "[1, 2]", "500"},  // the server refuses to serve it
        {"a 10 MB document", nullptr, R"({"configs": [{}], "pad": ")" + std::string(10 << 20, 'x') + "\"}",
         "reply larger than"},
        {"a refused document longer than its logged start", nullptr,
         R"({"configs": [], "pad": ")" + std::string(3000, 'p') + "\"}", "configs is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        engine::net::Http::SetExtraCaFile(server.CaFile());
        PlayerPrefs::DeleteAll();
        calls.clear();
        const int before = CountLogged(c.logged);
        // The first three downloads (first attempt and two retries) are bad.
        if (c.fault) ASSERT_TRUE(server.Fault(path, c.fault, 3));
        else server.WriteDocument(c.document);
        const size_t firstLine = Logs().size();
        Start(server.ConfigPattern());
        ASSERT_TRUE(RunFramesUntil([&] { return CountLogged("Load Config. ReadLocal=False: ") >= 2 && calls.size() >= 2; }));
        int errors = 0;
        const auto lines = Logs();
        for (size_t i = firstLine; i < lines.size(); ++i) {
            const auto& line = lines[i];
            errors += line.type == engine::LogType::Error;
            if (line.text.rfind("text:", 0) == 0) {
                EXPECT_LT(line.text.size(), 260u) << "logged by its start";
            }
        }
        EXPECT_EQ(errors, 1) << "one error line, with its backtrace, for the whole streak";
        if (!c.fault) server.WriteDocument(good);
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("loaded ") + kStoredServer, "helperLoaded"}));
        EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
        EXPECT_EQ(Origin(*loader()->GetConfig()), kStoredServer) << "the stored copy stays";
        EXPECT_GE(CountLogged(c.logged), before + 1);

        ASSERT_TRUE(RunFramesUntil([&] { return Heard("helperRemote"); }));
        EXPECT_EQ(calls.size(), 4u);
        EXPECT_EQ(Origin(*loader()->GetConfig()), server.BaseUrl());
    }
}

// No stored copy: the failure callback after each first attempt, defaults
// meanwhile, and a server that comes up later delivers the first document.
TEST_F(ConfigLoaderTest, AMissingStoredCopyDoesNotStopLoading) {
    LocalServer server(false);
    loader()->localConfigPath = "Configs/NoSuchGameConfig";
    Start(server.ConfigPattern());
    ASSERT_TRUE(RunFramesUntil([&] { return calls.size() >= 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "failed"})) << "every 5 s";
    EXPECT_TRUE(Logged("Configs/NoSuchGameConfig: the stored configuration is missing or empty"));
    EXPECT_EQ(CountLogged("load config fail!"), 2);
    EXPECT_FALSE(loader()->config);
    EXPECT_EQ(loader()->GetConfig()->popRedPacket, 10) << "defaults meanwhile";
    EXPECT_NE(loader()->GetConfig(), loader()->GetConfig()) << "a new default record each time";

    server.Start();
    ASSERT_TRUE(RunFramesUntil([&] { return Heard("helperRemote"); }));
    const std::string b = server.BaseUrl();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"loaded " + b, "helperLoaded", "remote " + b, "helperRemote"}));
}

// Offline, and without an address: no request leaves, the stored copy
// serves and the download is never tried again.
TEST_F(ConfigLoaderTest, OfflineOrWithoutAnAddressOnlyTheStoredCopyServes) {
    LocalServer server;
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "no address");
        engine::Engine::Reset();
        calls.clear();
        engine::net::Http::SetOffline(offline);
        const int before = CountLogged("stored configuration stays in use");
        Start(offline ? server.ConfigPattern() : "");
        ASSERT_TRUE(RunFramesUntil([&] { return calls.size() >= 2; }));
        RunFramesUntil([] { return false; }, 0.2);
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("loaded ") + kStoredServer, "helperLoaded"}));
        EXPECT_EQ(CountLogged("stored configuration stays in use"), before + 1);
    }
    EXPECT_TRUE(Logged("offline: the remote configuration is not requested"));
    EXPECT_EQ(server.Log().find("GET /config/"), std::string::npos) << "the server saw no request:\n" << server.Log();
}

// Listener failures are logged and cost nothing else.
TEST_F(ConfigLoaderTest, AThrowingListenerDoesNotStopTheDeliveries) {
    LocalServer server;
    loader()->OnConfigLoadedEvent.Add([](std::shared_ptr<GameConfig>) { throw std::runtime_error("listener broke"); });
    Start(server.ConfigPattern());
    ASSERT_TRUE(RunFramesUntil([&] { return Heard("helperRemote"); }));
    EXPECT_TRUE(Logged("OnConfigLoadedEvent threw: listener broke"));
    EXPECT_FALSE(Heard("loaded " + server.BaseUrl())) << "the listeners after the failing one are skipped";
}

// The user keeps his label while the document offers it; a label the
// document lacks is drawn anew and stored.
TEST_F(ConfigLoaderTest, TheStoredLabelIsKeptOrDrawnAnew) {
    WriteResource("Configs/TwoVariants.json", R"({"configs": [
        {"userLabel": "A", "labelRatio": 50, "popRedPacket": 1},
        {"userLabel": "B", "labelRatio": 50, "popRedPacket": 2}]})");
    struct Row {
        const char* stored;
        const char* chosen;  // null: either, by the draw
    };
    for (const Row& row : {Row{"B", "B"}, Row{"A", "A"}, Row{"C", nullptr}, Row{"", nullptr}}) {
        SCOPED_TRACE(row.stored);
        engine::Engine::Reset();
        calls.clear();
        PlayerPrefs::SetString("userLabel", row.stored);
        loader()->localConfigPath = "Configs/TwoVariants";
        Start("");
        ASSERT_TRUE(RunFramesUntil([&] { return calls.size() >= 2; }));
        const std::string label = loader()->config->userLabel;
        if (row.chosen) {
            EXPECT_EQ(label, row.chosen);
        }
        EXPECT_TRUE(label == "A" || label == "B");
        EXPECT_EQ(PlayerPrefs::GetString("userLabel"), label);
        EXPECT_EQ(loader()->config->popRedPacket, label == "A" ? 1 : 2);
    }
}

// The outside loader, which the game does not pass: its document replaces
// the downloaded one when it has variants, else it is ignored.
TEST_F(ConfigLoaderTest, AThirdPartyLoaderMayReplaceTheDocument) {
    struct Loader : VeskGames::Config::ThirdPartyConfigLoader {
        std::string text;
        float timeout = 0;
        std::string getConfig() override { return text; }
        engine::Routine loadConfig(std::string, float t) override {
            timeout = t;
            co_await engine::NextFrame{};
        }
    };
    WriteResource("Configs/WithLoader.json",
                  R"({"configs": [{"popRedPacket": 1}], "enableConfigLoader": true, "configLoaderTimeout": 2})");
    for (const char* other : {R"({"configs": [{"popRedPacket": 7}]})", R"({"configs": []})"}) {
        SCOPED_TRACE(other);
        engine::Engine::Reset();
        calls.clear();
        auto outside = std::make_shared<Loader>();
        outside->text = other;
        loader()->localConfigPath = "Configs/WithLoader";
        auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
        loader()->Init(host, "", [this](std::shared_ptr<GameConfig>) { Note("loaded"); }, nullptr, outside);
        ASSERT_TRUE(RunFramesUntil([&] { return Heard("loaded"); }));
        EXPECT_FLOAT_EQ(outside->timeout, 2);
        EXPECT_EQ(loader()->config->popRedPacket, std::string(other).find('7') != std::string::npos ? 7 : 1);
    }
    EXPECT_TRUE(Logged("the thirdparty config loader's document is ignored"));
}

}  // namespace
