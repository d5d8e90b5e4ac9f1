/*
 * Runs the game with no window at a fixed step of 1/60 s. The tap script plays first, with its
 * clicks, keys, scrolls and text fed into the engine's input; then the requested number of frames
 * follows, and then the optional screenshot. Once the first scene has loaded, the ways out go
 * through the session's Finish, so a failed save can still change the status.
 */
#include "app/HeadlessDemo.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "app/AppSession.h"
#include "app/DebugWindow.h"
#include "app/DesktopAds.h"
#include "app/TapScript.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/net/Http.h"
#include "engine/render/FrameRenderer.h"

namespace morvelith {

namespace {

// One frame. While a transfer is in flight the frame takes its time in real
// time too: a reply takes as long as it takes, and a headless run must not
// live through seconds of game (time-outs, retries) while it waits.
void Frame(float dt) {
    // Taken before the frame, so the time the frame itself uses counts towards dt and the sleep
    // covers just the rest.
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Frame(dt);
    if (engine::net::Http::InFlight() > 0)
        std::this_thread::sleep_until(start + std::chrono::duration<float>(dt));
}

}  // namespace

int RunHeadless(const Options& options) {
    AppSession session;
    if (!session.Start(options)) return 1;
    UseHeadlessAdPlayer(options);
    // Returning here leaves the shutdown to the session's destructor.
    if (!AppSession::LoadFirstScene(options.scene)) return 1;
    if (!options.showAd.empty()) StartDebugAd(options.showAd);
    if (!options.showWindow.empty()) StartDebugWindow(options.showWindow);
    const float dt = 1.0f / 60.0f;
    TapScript taps(options.taps, {[](engine::Vector2 at) { engine::input::TestInput::ClickAt(at); },
                                  [](engine::input::KeyCode key) { engine::input::TestInput::PressKey(key); },
                                  [](engine::Vector2 at, float n) { engine::input::TestInput::Scroll(at, n); },
                                  [](const std::string& text) { engine::input::Input::FeedText(text); }});
    // These frames come on top of --frames or --seconds. A failed tap ends the run at once, with
    // no summary line and no screenshot.
    while (taps.state() == TapScript::State::Running) {
        Frame(dt);
        if (taps.Step() == TapScript::State::Failed) return session.Finish(1);
    }
    // --frames wins over --seconds, and with neither the run lasts 120 frames, or 2 s at normal
    // speed. The small subtraction absorbs float rounding: 6.5 s should be 390 frames, and a
    // quotient a hair above 390 would otherwise round up to 391. For 0 seconds the result is 0
    // frames.
    int frames = options.frames >= 0 ? options.frames
                 : options.seconds >= 0 ? int(std::ceil(options.seconds / dt - 1e-4))
                                        : 120;
    for (int i = 0; i < frames && !engine::Application::quitRequested; ++i) Frame(dt);
    std::printf("headless: scene %s, %d frames, game time %.2f s\n", engine::SceneManager::activeSceneName().c_str(),
                engine::Time::frameCount, double(engine::Time::time));
    // A quit asked for by the game ends the loop early and hands on its own exit code.
    int rc = engine::Application::quitRequested ? engine::Application::exitCode : 0;
    if (!options.screenshot.empty()) {
        auto renderer = engine::render::FrameRenderer::CreateOffscreen(540, 960);
        if (renderer) {
            renderer->Render();
            if (renderer->SavePng(options.screenshot))
                std::printf("screenshot: %s (%dx%d, %s)\n", options.screenshot.c_str(), renderer->width(),
                            renderer->height(), renderer->backendName().c_str());
            else
                rc = 1;
        } else {
            rc = 1;
        }
        if (rc) std::fprintf(stderr, "morvelith: the screenshot could not be written\n");
    }
    std::fflush(stdout);
    return session.Finish(rc);
}

}  // namespace morvelith
