// Fixture for the trackers: the desktop host (its journal shows what the SDK
// stand-ins were asked), an app configuration of the test's own whose report
// and error-report addresses are a fake report server's, and the remote
// configuration as a test sets it (Remote). Reads the host journal by SDK.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/files/Files.h"
#include "game/config/AppConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigHelper.h"
#include "game/config/JsonTextUtil.h"
#include "game/tracking/trackers/VeskDataTracker.h"
#include "tests/support/DesktopHostTest.h"
#include "tests/support/FakeReportServer.h"

namespace testsupport {

class TrackingTest : public DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        ASSERT_TRUE(StartHost(profile.dump()));
        UseAppConfig();
    }

    // The test's app configuration: the fake server's addresses, the record
    // key, and `extra` over them.
    void UseAppConfig(const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json record = {{"reportServerUrl", server.BaseUrl()},
                                 {"errorReportUrl", server.Origin()},
                                 {"PLAYER_DATA_ENCRYPT_KEY", "1234567890"},
                                 {"version", "1.0.0"},
                                 {"channelID", "test"},
                                 {"applicationID", "cn.vesk.morvelith"}};
        record.update(extra);
        WriteResource("Configs/TrackingAppConfig.json", record.dump());
        VeskGames::BuildTools::Config::AppConfig::SetResourcePath("Configs/TrackingAppConfig");
        VeskGames::BuildTools::Config::AppConfig::Instance();
        engine::Log::SetEnabled(true);  // the record's switch must not hide the lines tests read
    }

    // A remote configuration with the report tracker on (probability 1,
    // its base channel too), changed by `edit`, as the loaded one.
    std::shared_ptr<GameConfig> Remote(const std::function<void(GameConfig&)>& edit = nullptr) {
        auto config = std::make_shared<GameConfig>();
        config->openDataTracker = true;
        config->openDataTrackerBase = true;
        config->openDataTrackerProbability = 1;
        if (edit) edit(*config);
        VeskGames::Config::GameConfigHelper::SetGameConfig(config);
        return config;
    }

    // After a kill: every complete line of both batch files decodes.
    static void ExpectBatchFilesRead() {
        using VeskGames::Tracking::VeskDataTracker;
        for (const std::string& path : {VeskDataTracker::EventBatchPath, VeskDataTracker::BatchFiles().sendingPath()}) {
            std::vector<std::string> lines;
            if (engine::Files::ReadLines(path, lines) != engine::FileRead::Ok) continue;
            for (const std::string& line : lines)
                if (!line.empty()) {
                    EXPECT_TRUE(VeskGames::Utils::JsonTextUtil::DecryptNew(line, "1234567890")) << path;
                }
        }
    }

    // The journal's lines of one SDK stand-in ("sdk": name).
    std::vector<nlohmann::json> SdkCalls(const std::string& sdk, const std::string& method = "") const {
        std::vector<nlohmann::json> out;
        for (auto& line : JournalLines())
            if (line.value("sdk", "") == sdk && (method.empty() || line.value("method", "") == method))
                out.push_back(line);
        return out;
    }

    nlohmann::json profile = {{"androidId", "a1b2c3d4e5f60718"}, {"oaid", "oaid-1"}, {"imei", "860000000000001"},
                              {"deviceUniqueIdentifier", "udid-1"}, {"location", "31.2,121.5"},
                              {"metaData", {{"VKShow", "1"}}}};
    FakeReportServer server;
};

}  // namespace testsupport
