/*
 * Gives each test the same starting state and takes its hooks out again afterwards. SetUp resets
 * the engine, then installs the clocks, seed, log listener and resource folder; TearDown resets
 * again and removes what was registered. Captured lines sit in file-level storage behind a mutex,
 * which the listener fills and the log queries read.
 */
#include "tests/support/EngineTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/sdk/MaxSdk.h"

namespace testsupport {

namespace {
std::mutex logMutex;
std::vector<LogLine> logLines;
}  // namespace

void EngineTest::SetUp() {
    engine::Engine::Reset();
    // The ad SDK's latencies count in frames, so every test that meets an
    // ad (the game loads them at start) runs the same way each time.
    engine::sdk::MaxSdk::SetClock(engine::sdk::MaxSdk::Clock::Frames);
    engine::Random::InitState(12345);
    // Reads the member on each call, so a test that changes clockMs moves the clock at once. The
    // lambda holds this fixture, so TearDown must clear it before the fixture is destroyed.
    engine::WallClock::SetSource([this] { return clockMs; });
    {
        std::lock_guard lock(logMutex);
        // Drops the previous test's lines, since the storage outlives each fixture.
        logLines.clear();
    }
    listener_ = engine::Log::AddListener([](const std::string& text, const std::string&, engine::LogType type) {
        std::lock_guard lock(logMutex);
        logLines.push_back({text, type});
    });
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    resourceDir = engine::Application::persistentDataPath + "/res-" + info->test_suite_name() + "-" + info->name();
    std::filesystem::create_directories(resourceDir);
    engine::Resources::AddSearchRoot(resourceDir, true);
}

void EngineTest::TearDown() {
    engine::Engine::Reset();
    engine::Resources::RemoveSearchRoot(resourceDir);
    engine::WallClock::SetSource(nullptr);
    engine::Log::RemoveListener(listener_);
}

void EngineTest::WriteResource(const std::string& path, const std::string& text) {
    std::filesystem::path file = std::filesystem::path(resourceDir) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    // Keeps a later load from getting a cached result that predates this write.
    engine::Resources::ClearCache();
}

bool EngineTest::FramesUntil(const std::function<bool()>& done, double realSeconds, float dt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is checked before the deadline and before any frame, so one that already holds
    // returns true without running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Engine::Frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<LogLine> EngineTest::Logs() const {
    std::lock_guard lock(logMutex);
    return logLines;
}

bool EngineTest::Logged(const std::string& fragment) const { return CountLogged(fragment) > 0; }

int EngineTest::CountLogged(const std::string& fragment) const {
    std::lock_guard lock(logMutex);
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (auto& l : logLines) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace testsupport
