// One rewarded video through the window path, end to end: the platform
// window (SDL's dummy video driver, so no display is needed) takes the
// player's clicks as SDL events, the ad SDK stand-in draws its video in
// the window, the player closes it after the countdown and the prop is
// granted; the window going to the background and back asks for the
// re-entry splash.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/input/TestInput.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameRenderer.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/frame/UIManager.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::Engine;
using engine::input::TestInput;
using engine::sdk::MaxSdk;

constexpr int kWidth = 270, kHeight = 480;  // a quarter of the 1080 x 1920 screen

class AdsWindowTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = v, hadDriver_ = true;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(engine::host::desktop::DesktopHost::Start("", ""));
        engine::sdk::MaxSdkSettings s;
        s.latencyMs = 100;
        s.countdownSeconds = 1;
        MaxSdk::Configure(s, 3, "the test");
        MaxSdk::SetViewer(MaxSdk::Viewer::Person);
    }
    void TearDown() override {
        headless.reset();
        window.reset();
        engine::host::desktop::DesktopHost::Stop();
        if (hadDriver_)
            setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        PuzzleTest::TearDown();
    }
    // Frames as the real-time loop runs them: the window's events, the
    // frame, the window's drawing; beside it a headless renderer draws each
    // frame whole (its sprite rasters follow the same history).
    void Step(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents();
            Engine::Frame(dt);
            window->AfterFrame();
            if (!headless) headless = engine::render::FrameRenderer::CreateOffscreen(kWidth, kHeight);
            headless->Invalidate();
            headless->Render();
        }
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 250) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    // A press and release at the node's centre, as the window system sends it.
    bool ClickInWindow(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        if (!go || !go->activeInHierarchy()) return false;
        if (auto* b = go->GetComponent<engine::ui::Button>(); b && !b->IsInteractable()) return false;
        const engine::Vector2 at = TestInput::ScreenCenterOf(go);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(at.x * kWidth / 1080);
            e.button.y = int((1920 - at.y) * kHeight / 1920);
            SDL_PushEvent(&e);
        }
        return true;
    }
    void TapWhenShown(const std::string& path) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(StepUntil([&] {
            engine::GameObject* go = engine::GameObject::Find(path);
            return go && go->activeInHierarchy() && TestInput::HitAt(go) &&
                   TestInput::HitAt(go)->transform()->IsChildOf(go->transform());
        }));
        Step(36);  // an opening window finishes growing
        ASSERT_TRUE(ClickInWindow(path));
        Step(2);
    }
    void SendWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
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
    static bool Active(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }

    std::unique_ptr<engine::platform::Window> window;
    std::unique_ptr<engine::render::FrameRenderer> headless;

private:
    std::string oldDriver_;
    bool hadDriver_ = false;
};

TEST_F(AdsWindowTest, AVideoWatchedInTheWindowGrantsItsProp) {
    engine::platform::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    window = engine::platform::Window::Open(o);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    GameManager* g = LoadMain();
    ASSERT_TRUE(StepUntil([] { return VeskGames::ad::AdManager::Instance()->isRewardReady(); }));
    TapWhenShown("Canvas/StartPanel/play");
    ASSERT_TRUE(StepUntil([&] { return g->IsBoardIdle(); }, 500));
    g->SetCount(PrefsType::randomCount, 0);
    TapWhenShown("Canvas/PropPanel/frame/props/random");
    TapWhenShown("Window/GainPropWindow/Content/ad");

    // The video is in the window, over everything, and takes every click.
    ASSERT_TRUE(StepUntil([] { return Active("AdOverlay/Rewarded"); }));
    Step(2);
    EXPECT_EQ(DiffersFromHeadless(), 0) << "the window shows the video as a whole frame does";
    EXPECT_TRUE(Active("AdOverlay/Banner")) << "the banner stays under it";
    EXPECT_FALSE(TestInput::HitAt(engine::GameObject::Find("Window/GainPropWindow/Content/close"))
                     ->transform()
                     ->IsChildOf(engine::GameObject::Find("Window")->transform()));

    // The player waits out the countdown and closes it.
    Step(55);
    TapWhenShown("AdOverlay/Rewarded/close");
    ASSERT_TRUE(StepUntil([&] { return g->randomCount() == 1; }));
    Step(50);
    EXPECT_EQ(g->randomCount(), 1) << "granted once";
    EXPECT_FALSE(Active("AdOverlay/Rewarded"));
    EXPECT_FALSE(UIManager::Instance()->IsShowing(WindowType::GainPropWindow));
    EXPECT_EQ(DiffersFromHeadless(), 0);

    // Away and back: the host tells the game, which asks for a splash.
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step(3);
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(StepUntil([this] { return Logged("SplashApplicationStateListener onForeground"); }, 10));
}

}  // namespace
