#include "app/WindowApp.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/AppSession.h"
#include "app/HeadlessDemo.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "game/frame/SaveFailureTips.h"

namespace morvelith {

namespace {

using engine::input::Input;
using engine::input::KeyCode;
using engine::input::PointerButton;

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

PointerButton MapButton(Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? PointerButton::Right : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left;
}

class Window {
public:
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::render::FrameRenderer> renderer;

    ~Window() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            engine::Log::Warning(std::string("Window: no display (") + SDL_GetError() + ")");
            return false;
        }
        window = SDL_CreateWindow("Morvelith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            engine::Log::Warning(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
            return false;
        }
        SDL_SetWindowMinimumSize(window, 180, 320);
        renderer = engine::render::FrameRenderer::CreateForWindow(window, true);
        if (!renderer) return false;
        engine::Log::Info("Window: renderer " + renderer->backendName());
        SDL_StartTextInput();
        return true;
    }

    float RefreshRate() const {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return float(mode.refresh_rate);
        return 60;
    }

    // Window coordinates to screen pixels (origin bottom left).
    engine::Vector2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = float(renderer->width()) / float(std::max(1, ww)), sy = float(renderer->height()) / float(std::max(1, wh));
        engine::Vector2 screen;
        renderer->OutputToScreen(float(x) * sx, float(y) * sy, screen);
        return screen;
    }

    // Hands the pending window events to the next frame. Runs of pointer
    // motion collapse into their last position (one raycast, not dozens).
    void PumpEvents() {
        SDL_Event e;
        bool moved = false;
        engine::Vector2 movedTo;
        auto flushMove = [&] {
            if (!moved) return;
            moved = false;
            engine::Vector2 p = movedTo;
            engine::Engine::Post([p] { Input::FeedPointerMove(p); });
        };
        while (SDL_PollEvent(&e)) {
            if (e.type != SDL_MOUSEMOTION) flushMove();
            switch (e.type) {
                case SDL_QUIT: engine::Application::Quit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Engine::Post([] { engine::Engine::SetFocus(true); });
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Engine::Post([] { engine::Engine::SetFocus(false); });
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine::Engine::Post([] { engine::Engine::SetPause(true); });
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine::Engine::Post([] { engine::Engine::SetPause(false); });
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    engine::Vector2 p = ToScreen(e.button.x, e.button.y);
                    PointerButton b = MapButton(e.button.button);
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        engine::Engine::Post([p, b] { Input::FeedPointerDown(p, b); });
                    else
                        engine::Engine::Post([p, b] { Input::FeedPointerUp(p, b); });
                    break;
                }
                case SDL_MOUSEMOTION:
                    moved = true;
                    movedTo = ToScreen(e.motion.x, e.motion.y);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k == KeyCode::None) break;
                    bool down = e.type == SDL_KEYDOWN;
                    engine::Engine::Post([k, down] { Input::FeedKey(k, down); });
                    break;
                }
                case SDL_TEXTINPUT: {
                    std::string text = e.text.text;
                    engine::Engine::Post([text] { Input::FeedText(text); });
                    break;
                }
                default: break;
            }
        }
        flushMove();
    }
};

}  // namespace

int RunWindow(const Options& options) {
    auto session = std::make_unique<AppSession>();
    if (!session->Start(options)) return 1;
    auto window = std::make_unique<Window>();
    if (!window->Open()) {
        window.reset();
        session.reset();
        std::fprintf(stderr, "morvelith: no window could be opened; running headless\n");
        return RunHeadless(options);
    }
    if (auto mixer = engine::SdlMixerBackend::Open()) engine::AudioBackend::Install(std::move(mixer));
    if (!AppSession::LoadFirstScene(options.scene)) {
        session->Stop();
        engine::AudioBackend::Install(nullptr);
        return 1;
    }
    engine::GameObject* saveWatch = engine::GameObject::Create("SaveFailureTips");
    saveWatch->AddComponent<SaveFailureTips>();
    engine::DontDestroyOnLoad(saveWatch);

    int frames = 0;
    int rc = 0;
    auto last = [&] {
        if (options.frames >= 0 && frames >= options.frames) return true;
        if (options.seconds >= 0 && engine::Time::realtimeSinceStartup >= options.seconds) return true;
        return false;
    };
    if (options.frames == 0) engine::Application::Quit();
    engine::Engine::RunRealtime(
        [&] {
            ++frames;
            window->PumpEvents();
            window->renderer->Render();
            bool end = last() || engine::Application::quitRequested;
            if (end && !options.screenshot.empty() && !window->renderer->SavePng(options.screenshot)) rc = 1;
            window->renderer->Present();
            return !end;
        },
        window->RefreshRate());
    std::printf("game: %d frames, game time %.2f s\n", engine::Time::frameCount, double(engine::Time::time));
    if (rc == 0 && engine::Application::quitRequested) rc = engine::Application::exitCode;
    rc = session->Finish(rc);
    engine::AudioBackend::Install(nullptr);
    return rc;
}

}  // namespace morvelith
