/*
 * Opens an SDL window and drives its side of the frame loop. Connect starts SDL video on a worker;
 * Open joins that worker, then makes the hidden window and its renderer. In each round PumpEvents
 * turns SDL events into posts to the engine, BeforeFrame and AfterFrame bracket the game's work,
 * and AfterFrame draws and presents. WaitEvents may take one event off the queue while sleeping
 * and leaves it in Impl for the next PumpEvents. The Push methods queue synthetic SDL events, so
 * scripted input takes the same route through Handle as real input.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"

namespace engine::platform {

namespace {

using input::Input;
using input::KeyCode;
using input::PointerButton;
using Clock = std::chrono::steady_clock;

// Close enough to the process start for start-up timings: static
// initialisation runs before main.
const Clock::time_point kLoaded = Clock::now();

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// User plus system time of the whole process, all threads together: 1.25 s user and 0.5 s system
// give 1.75. Only differences between two calls are used.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The three range cases rely on both enums numbering their letters, digits and function keys
// consecutively: SDLK_c is SDLK_a + 2 and becomes A + 2. A key without a case gives None, which
// Handle drops.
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

// The inverse of MapKey, for keys pushed by a script.
SDL_Keycode UnmapKey(KeyCode k) {
    const int v = int(k);
    if (v >= int(KeyCode::A) && v <= int(KeyCode::Z)) return SDLK_a + (v - int(KeyCode::A));
    if (v >= int(KeyCode::Alpha0) && v <= int(KeyCode::Alpha9)) return SDLK_0 + (v - int(KeyCode::Alpha0));
    if (v >= int(KeyCode::F1) && v <= int(KeyCode::F12)) return SDLK_F1 + (v - int(KeyCode::F1));
    // Where MapKey folds two SDL keys into one, the main one is returned: Escape, not the back
    // key, and Return, not keypad Enter.
    switch (k) {
        case KeyCode::Escape: return SDLK_ESCAPE;
        case KeyCode::Backspace: return SDLK_BACKSPACE;
        case KeyCode::Tab: return SDLK_TAB;
        case KeyCode::Return: return SDLK_RETURN;
        case KeyCode::Space: return SDLK_SPACE;
        case KeyCode::Delete: return SDLK_DELETE;
        case KeyCode::UpArrow: return SDLK_UP;
        case KeyCode::DownArrow: return SDLK_DOWN;
        case KeyCode::LeftArrow: return SDLK_LEFT;
        case KeyCode::RightArrow: return SDLK_RIGHT;
        default: return SDLK_UNKNOWN;
    }
}

PointerButton MapButton(Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? PointerButton::Right : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left;
}

// The display connection, made on a worker while the game loads.
struct Connection {
    // The worker writes the two fields below and Open reads them only after join, which orders the
    // accesses without a lock.
    std::thread worker;
    bool connected = false;
    std::string error;
};
Connection& TheConnection() {
    // Never deleted: destroying a thread that is still joinable ends the process, which would
    // happen at exit if Connect ran but Open did not.
    static Connection* c = new Connection();
    return *c;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<render::FrameRenderer> renderer;
    Uint32 wakeEvent = 0;
    bool shown = false;
    bool stats = false;
    double frameInterval = 1.0 / 60;
    // An event WaitEvents took off the queue, handled by the next pump.
    bool pending = false;
    SDL_Event pendingEvent{};

    // Stays at the clock's zero value until the first BeforeFrame; AfterFrame tests for that.
    Clock::time_point frameStart;
    // The overlay's last second.
    Clock::time_point statsSince = Clock::now();
    double statsCpu = CpuSeconds();
    int64_t statsFrames = 0, statsDrawn = 0;

    ~Impl() {
        // The renderer was made for this window, so it goes first. Left to the member's own
        // destruction it would outlive the window, since members are destroyed after this body.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Window coordinates to screen pixels (origin bottom left).
    Vector2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        // Events come in window points, the renderer works in output pixels, and on a high-DPI
        // display these differ: a 540x960 window with 1080x1920 output has a factor of 2, so point
        // (100, 50) becomes output pixel (200, 100). The max avoids a division by zero.
        float sx = float(renderer->width()) / float(std::max(1, ww)), sy = float(renderer->height()) / float(std::max(1, wh));
        Vector2 screen;
        renderer->OutputToScreen(float(x) * sx, float(y) * sy, screen);
        return screen;
    }

    void Handle(const SDL_Event& e, bool& moved, Vector2& movedTo);
};

void Window::Connect() {
    Connection& c = TheConnection();
    // A connection already under way is kept, so a repeated call before Open does nothing.
    if (c.worker.joinable()) return;
    c.worker = std::thread([&c] {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        c.connected = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // SDL keeps its error text per thread, so it must be copied here, before the worker ends;
        // Open could not read it from its own thread.
        if (!c.connected) c.error = SDL_GetError();
        // SDL frees a thread's error text only for threads it made itself.
        SDL_TLSCleanup();
    });
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    Connection& c = TheConnection();
    if (!c.worker.joinable()) Connect();
    // Waits for whatever is left of the connection; from here on its result may be read.
    c.worker.join();
    if (!c.connected) {
        Log::Warning("Window: no display (" + c.error + ")");
        return nullptr;
    }
    // From here Impl owns the SDL start-up and the window, so each early return below closes both
    // through its destructor.
    auto impl = std::make_unique<Impl>();
    impl->stats = o.stats;
    // Hidden until the first frame is drawn; made for OpenGL up front when
    // the GPU renderer is wanted, so SDL need not make it again.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    bool accelerated = o.accelerated;
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                    flags | (accelerated ? SDL_WINDOW_OPENGL : 0));
    if (!impl->window && accelerated) {
        Log::Warning(std::string("Window: no OpenGL window (") + SDL_GetError() + "); drawing in software");
        // The renderer must match the window that was really made, so the fallback also changes
        // what CreateForWindow is asked for.
        accelerated = false;
        impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    }
    if (!impl->window) {
        Log::Warning(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 180, 320);
    impl->renderer = render::FrameRenderer::CreateForWindow(impl->window, accelerated, true);
    if (!impl->renderer) return nullptr;
    Log::Info("Window: renderer " + impl->renderer->backendName());
    // SDL returns Uint32(-1) when it has no event numbers left; Wake checks for that value.
    impl->wakeEvent = SDL_RegisterEvents(1);
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it is unknown; the default of 1/60 s then stays. A 144 Hz
    // display gives about 6.9 ms.
    if (SDL_GetWindowDisplayMode(impl->window, &mode) == 0 && mode.refresh_rate > 0)
        impl->frameInterval = 1.0 / double(mode.refresh_rate);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

// The way back from ToScreen. With Screen::height 960, a viewport at (0, 0) with scale 2 and
// 1080x1920 output in a 540x960 window, screen point (100, 910) becomes output (200, 100), then
// window point (100, 50). The y axis flips because window coordinates start at the top. The
// outputs are set even when the result is false.
bool Window::WindowPoint(Vector2 screen, int& x, int& y) const {
    Impl& m = *impl_;
    const render::FrameRenderer& r = *m.renderer;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m.window, &ww, &wh);
    // Screen pixel to output pixel, then to window coordinates.
    const float ox = r.viewportX() + screen.x * r.viewportScale();
    const float oy = r.viewportY() + (float(Screen::height) - screen.y) * r.viewportScale();
    x = int(std::lround(ox * float(ww) / float(std::max(1, r.width()))));
    y = int(std::lround(oy * float(wh) / float(std::max(1, r.height()))));
    return x >= 0 && y >= 0 && x < ww && y < wh;
}

bool Window::PushWheel(Vector2 screen, float notches) {
    int x = 0, y = 0;
    if (!WindowPoint(screen, x, y)) return false;
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(impl_->window);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The whole-number field loses fractions (0.4 becomes 0); Handle reads only the precise
    // fields, so the fraction still arrives.
    e.wheel.y = int(std::lround(notches));
    e.wheel.preciseY = notches;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped it and a negative number
    // on error; only the error counts as failure.
    return SDL_PushEvent(&e) >= 0;
}

bool Window::PushClick(Vector2 screen) {
    Impl& m = *impl_;
    int x = 0, y = 0;
    if (!WindowPoint(screen, x, y)) return false;
    // Both halves carry the same point and are queued together, without waiting for a frame
    // between press and release.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = SDL_GetWindowID(m.window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        if (SDL_PushEvent(&e) < 0) return false;
    }
    return true;
}

bool Window::PushText(const std::string& text) {
    // One event holds a few bytes: whole UTF-8 characters per event.
    size_t at = 0;
    while (at < text.size()) {
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(impl_->window);
        // One byte stays free for the terminator, already zero from the initialiser. The loop
        // below then backs off to the start of a character: with SDL's 32-byte buffer, 30 ASCII
        // letters followed by a two-byte character would cut at 31, inside it, so the cut moves to
        // 30 and that character opens the next event.
        size_t end = std::min(text.size(), at + sizeof(e.text.text) - 1);
        while (end > at && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Only malformed text, with more continuation bytes in a row than fit, gets here; without
        // this exit the loop would never advance. Pieces already queued stay queued.
        if (end == at) return false;
        std::memcpy(e.text.text, text.data() + at, end - at);
        if (SDL_PushEvent(&e) < 0) return false;
        at = end;
    }
    return true;
}

// Sends key events only; a letter pushed here types no text, which is PushText's part. Keys that
// UnmapKey does not list are refused before anything is queued.
bool Window::PushKey(input::KeyCode key) {
    const SDL_Keycode code = UnmapKey(key);
    if (code == SDLK_UNKNOWN) return false;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.key.type = type;
        e.key.windowID = SDL_GetWindowID(impl_->window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        if (SDL_PushEvent(&e) < 0) return false;
    }
    return true;
}

render::FrameRenderer& Window::renderer() { return *impl_->renderer; }

double Window::FrameInterval() const { return impl_->frameInterval; }

// SDL_PushEvent may be called from any thread, so this can end a wait from outside the loop's
// thread. The event carries no data: its arrival is the whole message.
void Window::Wake() {
    if (impl_->wakeEvent == Uint32(-1)) return;
    SDL_Event e{};
    e.type = impl_->wakeEvent;
    SDL_PushEvent(&e);
}

void Window::WaitEvents(double seconds) {
    // The stored event has not been handled yet; waiting again would overwrite it, and there is
    // already work to do.
    if (impl_->pending) return;
    // Rounded up so the sleep does not end short of the time asked: 0.0162 s waits 17 ms. Zero or
    // negative times wait 1 ms.
    const int ms = std::max(1, int(std::ceil(seconds * 1000)));
    ++counters_.sleeps;
    if (SDL_WaitEventTimeout(&impl_->pendingEvent, ms))
        impl_->pending = true;
    else
        ++counters_.sleepsToTheEnd;
}

// Input, focus and pause changes are posted to the engine, not applied here. Pointer motion is
// only noted in `moved` and `movedTo`; PumpEvents decides when to post it.
void Window::Impl::Handle(const SDL_Event& e, bool& moved, Vector2& movedTo) {
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Post([] { Engine::SetFocus(true); }); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Engine::Post([] { Engine::SetFocus(false); }); break;
                case SDL_WINDOWEVENT_MINIMIZED: Engine::Post([] { Engine::SetPause(true); }); break;
                case SDL_WINDOWEVENT_RESTORED: Engine::Post([] { Engine::SetPause(false); }); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The picture kept so far no longer fits the output, so all of it is drawn
                    // again, and a frame is requested to do so.
                    renderer->Invalidate();
                    Engine::RequestFrames();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The software output still holds the picture: show it
                    // again. The GPU's back buffer does not: draw anew.
                    if (!shown) break;
                    if (renderer->software()) {
                        renderer->Present(true);
                    } else {
                        renderer->Invalidate();
                        Engine::RequestFrames();
                    }
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Vector2 p = ToScreen(e.button.x, e.button.y);
            PointerButton b = MapButton(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Engine::Post([p, b] { Input::FeedPointerDown(p, b); });
            else
                Engine::Post([p, b] { Input::FeedPointerUp(p, b); });
            break;
        }
        case SDL_MOUSEMOTION:
            moved = true;
            movedTo = ToScreen(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            Vector2 p = ToScreen(e.wheel.mouseX, e.wheel.mouseY);
            // With a flipped direction SDL delivers the values with opposite sign; multiplying by
            // -1 brings both settings to the same meaning.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vector2 notches{flip * e.wheel.preciseX, flip * e.wheel.preciseY};
            if (notches.x != 0 || notches.y != 0) Engine::Post([p, notches] { Input::FeedScroll(p, notches); });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            bool down = e.type == SDL_KEYDOWN;
            Engine::Post([k, down] { Input::FeedKey(k, down); });
            break;
        }
        case SDL_TEXTINPUT: {
            // Copied out of the event, whose storage the next poll reuses, and captured by value
            // in the post.
            std::string text = e.text.text;
            Engine::Post([text] { Input::FeedText(text); });
            break;
        }
        default: break;  // the wake-up event only ends the wait
    }
}

// Runs of pointer motion collapse into their last position (one raycast,
// not dozens).
void Window::PumpEvents() {
    Impl& m = *impl_;
    bool moved = false;
    Vector2 movedTo;
    auto flushMove = [&] {
        if (!moved) return;
        moved = false;
        Vector2 p = movedTo;
        Engine::Post([p] { Input::FeedPointerMove(p); });
    };
    auto one = [&](const SDL_Event& e) {
        // A waiting move goes out before any other event, so order is kept: motions to (10, 10)
        // and (20, 20), then a press, post one move to (20, 20) and then the press.
        if (e.type != SDL_MOUSEMOTION) flushMove();
        m.Handle(e, moved, movedTo);
    };
    // This event left the queue during the wait, so it is older than whatever the poll below finds
    // and must go first.
    if (m.pending) {
        m.pending = false;
        one(m.pendingEvent);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) one(e);
    // Motion at the end of the queue has no later event to push it out.
    flushMove();
}

void Window::BeforeFrame() { impl_->frameStart = Clock::now(); }

bool Window::AfterFrame() {
    Impl& m = *impl_;
    const Clock::time_point drawStart = Clock::now();
    // Without a BeforeFrame the game time counts as 0 instead of the whole time since the clock's
    // zero.
    if (m.frameStart == Clock::time_point{}) m.frameStart = drawStart;
    counters_.lastFrameMs = Ms(drawStart - m.frameStart);
    ++counters_.frames;
    if (m.stats) {
        const double seconds = std::chrono::duration<double>(drawStart - m.statsSince).count();
        // The first frame fills the overlay at once; after that it is renewed about once a second,
        // since changing it makes for more drawing.
        if (seconds >= 1 || counters_.frames == 1) {
            const double cpu = CpuSeconds();
            // The first frame may come almost at once after the window is made; the floor of 1 ms
            // keeps the divisions below finite.
            const double span = std::max(seconds, 1e-3);
            // Rates are differences since the last update: 60 frames with 12 drawn in one second
            // read as 60, 12 and 48 skipped. CPU use is summed over threads, so 1.5 CPU seconds in
            // one second show 150%. The drawing time is the previous frame's, as this one is not
            // drawn yet.
            char text[256];
            std::snprintf(text, sizeof text,
                          "frames %.0f/s  drawn %.0f/s  skipped %.0f/s\nlast frame: game %.2f ms, drawing %.2f ms; CPU %.1f%%",
                          double(counters_.frames - m.statsFrames) / span, double(counters_.drawn - m.statsDrawn) / span,
                          double((counters_.frames - m.statsFrames) - (counters_.drawn - m.statsDrawn)) / span,
                          counters_.lastFrameMs, counters_.lastDrawMs, 100 * (cpu - m.statsCpu) / span);
            // Set before Render, so the new text can be part of this frame's picture.
            m.renderer->SetOverlay(text);
            m.statsSince = drawStart;
            m.statsCpu = cpu;
            m.statsFrames = counters_.frames;
            m.statsDrawn = counters_.drawn;
        }
    }
    const bool drawn = m.renderer->Render();
    // Runs between drawing and presenting. Its answer is held until the end, so the last frame is
    // still shown before the loop stops.
    const bool keep = onFrame ? onFrame() : true;
    if (!m.shown) {
        // The first picture is ready: map the window with it.
        SDL_ShowWindow(m.window);
        // Until this is set, Handle ignores expose events, as there is no finished picture to show
        // again.
        m.shown = true;
        m.renderer->Present(true);
        Log::Info("Window: first frame shown " + std::to_string(int(Ms(Clock::now() - kLoaded))) + " ms after start");
    } else if (drawn) {
        m.renderer->Present();
    }
    if (drawn) ++counters_.drawn;
    // Covers everything since drawStart: the overlay update, Render, onFrame and presenting.
    counters_.lastDrawMs = Ms(Clock::now() - drawStart);
    // While the renderer reports an animation, further frames are requested even when the game
    // asked for none.
    if (m.renderer->animating()) Engine::RequestFrames();
    return keep;
}

}  // namespace engine::platform
