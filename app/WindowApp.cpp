/*
 * Plays the game in a window, from session start to exit code. The first scene loads before the
 * window opens; then the real-time loop calls onFrame, which steps the tap script, checks the
 * limits and returns false to end the run. A failed tap or screenshot sets rc to 1, and
 * session->Finish turns rc into the value returned.
 */
#include "app/WindowApp.h"

#include <cstdio>
#include <string>

#include "app/AppSession.h"
#include "app/DesktopAds.h"
#include "app/HeadlessDemo.h"
#include "app/DebugWindow.h"
#include "app/TapScript.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameRenderer.h"
#include "game/frame/SaveFailureTips.h"

namespace morvelith {

int RunWindow(const Options& options) {
    auto session = std::make_unique<AppSession>();
    if (!session->Start(options)) return 1;
    // The display connects while the scene loads.
    engine::platform::Window::Connect();
    if (!AppSession::LoadFirstScene(options.scene)) return 1;
    if (!options.showAd.empty()) StartDebugAd(options.showAd);
    if (!options.showWindow.empty()) StartDebugWindow(options.showWindow);
    engine::platform::WindowOptions wo;
    wo.accelerated = options.renderer == "accelerated";
    wo.stats = options.stats;
    auto window = engine::platform::Window::Open(wo);
    if (!window) {
        // RunHeadless gets only the options, so this session is ended first rather than left alive
        // beside that run.
        session.reset();
        std::fprintf(stderr, "morvelith: no window could be opened; running headless\n");
        return RunHeadless(options);
    }
    // The device opens beside the first frames; sounds asked for meanwhile wait.
    engine::AudioBackend::Install(engine::SdlMixerBackend::Open());
    engine::GameObject* saveWatch = engine::GameObject::Create("SaveFailureTips");
    saveWatch->AddComponent<SaveFailureTips>();
    engine::DontDestroyOnLoad(saveWatch);

    int rc = 0;
    // Scripted clicks go through the window as its own events; --seconds
    // then counts from the last of them, as headless.
    engine::platform::Window* w = window.get();
    TapScript taps(options.taps, {[w](engine::Vector2 at) { w->PushClick(at); },
                                  [w](engine::input::KeyCode key) { w->PushKey(key); },
                                  [w](engine::Vector2 at, float n) { w->PushWheel(at, n); },
                                  [w](const std::string& text) { w->PushText(text); }});
    // Negative while the script runs. Without taps it is 0, so --seconds counts from startup; a
    // script done at 12 s with --seconds 2 ends the run on the first frame at 14 s or later.
    float tapsDoneAt = taps.state() == TapScript::State::Done ? 0.0f : -1.0f;
    window->onFrame = [&] {
        const int64_t frames = window->counters().frames;
        if (tapsDoneAt < 0) {
            const TapScript::State state = taps.Step();
            if (state == TapScript::State::Failed) rc = 1;
            if (state != TapScript::State::Running) tapsDoneAt = engine::Time::realtimeSinceStartup;
        }
        // A negative limit is off. A running script holds back --seconds but not --frames, and a
        // failed one ends the run on this same frame.
        bool end = rc != 0 || engine::Application::quitRequested ||
                   (options.frames >= 0 && frames >= options.frames) ||
                   (options.seconds >= 0 && tapsDoneAt >= 0 &&
                    engine::Time::realtimeSinceStartup - tapsDoneAt >= options.seconds);
        if (end && !options.screenshot.empty() && !window->renderer().SavePng(options.screenshot)) rc = 1;
        return !end;
    };
    // The frame limit is tested only inside onFrame, so zero frames becomes a quit requested
    // before the loop.
    if (options.frames == 0) engine::Application::Quit();
    engine::Engine::RunRealtime(*window);
    const auto& c = window->counters();
    std::printf("game: %d frames (%lld drawn), game time %.2f s\n", engine::Time::frameCount, (long long)c.drawn,
                double(engine::Time::time));
    // The application's own exit code counts only when no tap or screenshot failed.
    if (rc == 0 && engine::Application::quitRequested) rc = engine::Application::exitCode;
    rc = session->Finish(rc);
    engine::AudioBackend::Install(nullptr);
    window.reset();
    return rc;
}

}  // namespace morvelith
