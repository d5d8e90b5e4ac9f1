// Test fixture: the engine fixture plus a private persistent data folder
// with its own preference store, and helpers to start the desktop host from
// a profile text and read the host journal.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/host/HostJournal.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

class DesktopHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDataPath_ = engine::Application::persistentDataPath;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = savedDataPath_ + "/host-" + info->test_suite_name() + "-" + info->name();
        for (char& c : dataDir)
            if (c == '\\') c = '_';
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::persistentDataPath = dataDir;
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(dataDir + "/prefs.db");
    }
    void TearDown() override {
        engine::host::desktop::DesktopHost::Stop();
        engine::PlayerPrefs::Close();
        engine::Application::persistentDataPath = savedDataPath_;
        EngineTest::TearDown();
    }

    // Writes `profileJson` to a file in the data folder and starts the host
    // with it; an empty text starts with the default profile.
    bool StartHost(const std::string& profileJson = "", const std::string& lang = "") {
        std::string path;
        if (!profileJson.empty()) {
            path = dataDir + "/profile-" + std::to_string(++profiles_) + ".json";
            std::ofstream(path, std::ios::binary) << profileJson;
        }
        return engine::host::desktop::DesktopHost::Start(path, lang);
    }

    std::vector<nlohmann::json> JournalLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir + "/" + engine::host::desktop::DesktopHost::kJournalFile);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dataDir;

private:
    std::string savedDataPath_;
    int profiles_ = 0;
};

}  // namespace testsupport
