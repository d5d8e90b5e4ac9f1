#include "app/HeadlessDemo.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "app/AppSession.h"
#include "app/DesktopAds.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/TestInput.h"
#include "engine/net/Http.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Button.h"
#include "game/puzzle/Cat.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PuzzleBot.h"
#include "game/puzzle/StarsShow.h"

namespace morvelith {

namespace {

// One frame. While a transfer is in flight the frame takes its time in real
// time too: a reply takes as long as it takes, and a headless run must not
// live through seconds of game (time-outs, retries) while it waits.
void Frame(float dt) {
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Frame(dt);
    if (engine::net::Http::InFlight() > 0)
        std::this_thread::sleep_until(start + std::chrono::duration<float>(dt));
}

// One scripted click: true once it was made.
bool TryTap(const std::string& tap) {
    if (tap.rfind("key:", 0) == 0) {
        // Down now, up after the frame that sees it (names checked by the options).
        engine::input::KeyCode key = engine::input::KeyCode::None;
        if (!KeyFromName(tap.substr(4), key)) return false;
        engine::input::TestInput::PressKey(key);
        return true;
    }
    if (tap == "move") {
        if (!GameManager::IsInstantiated() || !GameManager::Instance()->IsBoardIdle()) return false;
        StarsShow* board = GameManager::Instance()->starsShow.get();
        const int p = PuzzleBot::ChooseMove(board->catPosition);
        Cat* tile = p >= 0 ? board->TileAt(p) : nullptr;
        if (!tile) return false;
        engine::input::TestInput::ClickAt(engine::input::TestInput::ScreenCenterOf(tile->gameObject()));
        return true;
    }
    engine::GameObject* go = engine::GameObject::Find(tap);
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* button = go->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) return false;
    return engine::input::TestInput::Click(go);
}

// Runs the clicks with a pause after each, so windows finish opening.
bool RunTaps(const std::vector<std::string>& taps, float dt) {
    constexpr float kPause = 0.8f, kGiveUp = 30;
    float readyAt = kPause;
    for (const std::string& tap : taps) {
        const float start = engine::Time::time;
        if (tap.rfind("wait:", 0) == 0) {
            // "wait:S": S more seconds before the next click.
            readyAt = start + std::max(0.0f, std::strtof(tap.c_str() + 5, nullptr));
            continue;
        }
        for (;;) {
            if (engine::Application::quitRequested) return true;
            Frame(dt);
            if (engine::Time::time < readyAt) continue;
            if (TryTap(tap)) break;
            if (engine::Time::time - start > kGiveUp) {
                std::fprintf(stderr, "morvelith: --tap %s: nothing to click after %.0f s\n", tap.c_str(),
                             double(kGiveUp));
                return false;
            }
        }
        std::printf("tap: %s at %.2f s\n", tap.c_str(), double(engine::Time::time));
        // In its place among the log lines (stderr) when both go to one pipe.
        std::fflush(stdout);
        readyAt = engine::Time::time + kPause;
    }
    return true;
}

}  // namespace

int RunHeadless(const Options& options) {
    AppSession session;
    if (!session.Start(options)) return 1;
    UseHeadlessAdPlayer(options);
    if (!AppSession::LoadFirstScene(options.scene)) return 1;
    if (!options.showAd.empty()) StartDebugAd(options.showAd);
    const float dt = 1.0f / 60.0f;
    if (!RunTaps(options.taps, dt)) return session.Finish(1);
    int frames = options.frames >= 0 ? options.frames
                 : options.seconds >= 0 ? int(std::ceil(options.seconds / dt - 1e-4))
                                        : 120;
    for (int i = 0; i < frames && !engine::Application::quitRequested; ++i) Frame(dt);
    std::printf("headless: scene %s, %d frames, game time %.2f s\n", engine::SceneManager::activeSceneName().c_str(),
                engine::Time::frameCount, double(engine::Time::time));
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
