// The game through the window path (the platform window on SDL's dummy
// video driver, so no display is needed): drawing only what changed gives
// the very picture a headless full frame gives, through loading, the title
// screen, a level starting and a move; and work from other threads wakes
// the sleeping loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/host/HostCallbacks.h"
#include "engine/input/TestInput.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameRenderer.h"
#include "game/frame/KivoMainThreadDispatcher.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::Engine;
using engine::input::TestInput;

class WindowPathTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = v, hadDriver_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        headless.reset();
        window.reset();
        if (hadDriver_)
            setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        Engine::SetIdleFrameRate(10);
        PuzzleTest::TearDown();
    }
    bool OpenWindow() {
        engine::platform::WindowOptions o;
        o.width = 270;
        o.height = 480;
        window = engine::platform::Window::Open(o);
        return window != nullptr;
    }
    // Frames as the real-time loop runs them: the frame, then the window's
    // drawing. Beside it a headless renderer draws every frame whole (its
    // sprite rasters follow the same history, so they are the same).
    void Step(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            Engine::Frame(dt);
            Draw();
        }
    }
    void Draw() {
        window->AfterFrame();
        if (!headless) headless = engine::render::FrameRenderer::CreateOffscreen(270, 480);
        headless->Invalidate();
        headless->Render();
    }
    // Pixels where the window differs from the headless frame (colours:
    // the window has no alpha channel).
    int DiffersFromHeadless() {
        std::vector<uint32_t> a = window->renderer().ReadPixels(), b = headless->ReadPixels();
        if (a.empty() || a.size() != b.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        return n;
    }
    std::unique_ptr<engine::platform::Window> window;
    std::unique_ptr<engine::render::FrameRenderer> headless;

private:
    std::string oldDriver_;
    bool hadDriver_ = false;
};

TEST_F(WindowPathTest, DrawingOnlyWhatChangedShowsTheHeadlessPicture) {
    if (!OpenWindow()) GTEST_SKIP() << "no dummy video driver";
    EXPECT_NE(window->renderer().backendName().find("software"), std::string::npos);
    LoadMain();
    Step(1);
    EXPECT_EQ(DiffersFromHeadless(), 0) << "the loading screen";
    Step(20);
    EXPECT_EQ(DiffersFromHeadless(), 0) << "the loading bar halfway";
    Step(90);
    EXPECT_EQ(DiffersFromHeadless(), 0) << "the title screen, clouds drifting";
    const int64_t drawnBefore = window->counters().drawn;
    Step(30, 0.1f);
    EXPECT_LT(window->counters().drawn - drawnBefore, 30) << "slow clouds skip frames";
    EXPECT_EQ(DiffersFromHeadless(), 0);

    ASSERT_TRUE(TestInput::Click(engine::GameObject::Find("Canvas/StartPanel/play")));
    for (int i = 0; i < 12; ++i) {
        Step(10, 0.02f);
        ASSERT_EQ(DiffersFromHeadless(), 0) << "the board coming in, step " << i;
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            Draw();
            return game()->IsBoardIdle();
        },
        15));
    StarsShow* board = game()->starsShow.get();
    const int p = PuzzleBot::ChooseMove(board->catPosition);
    ASSERT_GE(p, 0);
    TestInput::ClickAt(TestInput::ScreenCenterOf(board->TileAt(p)->gameObject()));
    for (int i = 0; i < 8; ++i) {
        Step(8, 0.02f);
        ASSERT_EQ(DiffersFromHeadless(), 0) << "a move: pops and falls, step " << i;
    }
}

TEST_F(WindowPathTest, WorkFromOtherThreadsWakesTheSleepingLoop) {
    if (!OpenWindow()) GTEST_SKIP() << "no dummy video driver";
    LoadMain();
    Engine::SetIdleFrameRate(0);
    // Each way other threads hand work to the game asks for a frame at once.
    const std::pair<const char*, std::function<void()>> senders[] = {
        {"Engine::Post", [] { Engine::Post([] {}); }},
        {"the main-thread dispatcher", [] { VeskGames::Thread::KivoMainThreadDispatcher::Enqueue([] {}); }},
        {"a host callback", [] { engine::host::HostCallbacks::SendMessage("GameManager", "NoSuchMethod", ""); }},
    };
    for (auto& [what, send] : senders) {
        for (int i = 0; i < 60 && Engine::SecondsUntilNextFrame() == 0; ++i) Step(1, 0.1f);
        ASSERT_NE(Engine::SecondsUntilNextFrame(), 0) << "quiet before " << what;
        std::thread(send).join();
        EXPECT_EQ(Engine::SecondsUntilNextFrame(), 0) << what;
    }

    // The window's wait ends when another thread wakes it, long before its time.
    for (int i = 0; i < 60 && Engine::SecondsUntilNextFrame() == 0; ++i) Step(1, 0.1f);
    const auto before = window->counters();
    std::atomic<bool> ran{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        Engine::Post([&] {
            ran = true;
            engine::Application::Quit();
        });
    });
    Engine::RunRealtime(*window);
    poster.join();
    engine::Application::quitRequested = false;
    EXPECT_TRUE(ran);
    const auto& after = window->counters();
    EXPECT_EQ(after.sleepsToTheEnd, before.sleepsToTheEnd) << "the post ended the sleep, not its time";
    EXPECT_GE(after.frames - before.frames, 2) << "a first frame, then the one that ran the post";
}

}  // namespace
