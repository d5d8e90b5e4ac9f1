// Fixture for tests that drive the engine: a clean scene, time, routines and
// every subsystem's state (Engine::Reset and its reset hooks) before and
// after each test, a fixed seed, a fake wall clock, the ad SDK on the frames'
// clock (MaxSdk::SetClock), captured log
// lines and a private resource folder (searched after resources/, so tests
// use names of their own).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace testsupport {

struct LogLine {
    std::string text;
    engine::LogType type;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes resources/<path> in the test's own resource folder.
    void WriteResource(const std::string& path, const std::string& text);
    // Frames of 1/60 s (the test loop).
    void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::RunFrames(n, dt); }
    // Frames of `dt` until `done`, for work outside the game loop (a
    // loopback server): a millisecond of real time between frames, at most
    // `realSeconds` in all; true when done.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10, float dt = 1.0f / 60.0f);

    // Log lines seen since SetUp (any thread).
    std::vector<LogLine> Logs() const;
    bool Logged(const std::string& fragment) const;
    int CountLogged(const std::string& fragment) const;

    int64_t clockMs = 1'700'000'000'000;  // the fake wall clock; tests move it
    std::string resourceDir;

private:
    int listener_ = 0;
};

}  // namespace testsupport
