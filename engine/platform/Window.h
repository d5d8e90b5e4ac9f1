// The desktop window (SDL2) and the real-time loop's host: it hands mouse,
// keys, text, focus and minimising to the engine as posts, draws each frame
// through a FrameRenderer (only what changed) and sleeps in the window
// system's event wait between frames, woken by input or Engine::Wake.
//
// The window first maps with its first frame already drawn, so it never
// shows empty and is never mapped twice. With `stats` a small overlay shows
// frames drawn and skipped per second, the last frame's cost and the
// process's CPU use. No SDL type appears here: the app wires the window
// without knowing SDL.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace engine::render {
class FrameRenderer;
}

namespace engine::platform {

struct WindowOptions {
    std::string title = "Morvelith";
    int width = 540, height = 960;  // window points at start; resizable
    // The GPU renderer instead of software drawing on the window's surface
    // (the cheaper one on a machine without a GPU).
    bool accelerated = false;
    bool stats = false;
};

class Window : public FrameHost {
public:
    // Starts connecting to the display on a worker thread and returns at
    // once: the connection (SDL's video start, tens of milliseconds) is
    // made while the game loads its first scene. Open finishes it. No other
    // SDL subsystem may be started meanwhile.
    static void Connect();
    // Null (after logging why) when no display or no window can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window() override;

    render::FrameRenderer& renderer();
    // Called after each frame is drawn, before it is shown (a screenshot
    // may be taken then); false ends the loop.
    std::function<bool()> onFrame;

    // What the loop did, counted since the window opened.
    struct Counters {
        int64_t frames = 0;   // game frames run
        int64_t drawn = 0;    // of them, frames that drew and showed something
        int64_t sleeps = 0, sleepsToTheEnd = 0;  // waits for events; those no event cut short
        double lastFrameMs = 0, lastDrawMs = 0;  // the last frame: game and drawing
    };
    const Counters& counters() const { return counters_; }

    // Scripted play through the window's own path: a left click at a
    // screen point, or a key pressed and released, queued as the window
    // system's events would be (window coordinates, SDL key codes), so they
    // are translated and delivered like a player's. False when the point
    // lies outside the window or the key has no code.
    bool PushClick(Vector2 screen);
    bool PushKey(input::KeyCode key);
    // The mouse wheel turned `notches` over the screen point (y < 0: toward
    // the user), as a window-system event.
    bool PushWheel(Vector2 screen, float notches);
    // Typed text, as the window system's text events.
    bool PushText(const std::string& text);

    // FrameHost
    void PumpEvents() override;
    void BeforeFrame() override;
    bool AfterFrame() override;
    void WaitEvents(double seconds) override;
    void Wake() override;
    double FrameInterval() const override;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    // A screen point (origin bottom left) in window coordinates; false when
    // it lies outside the window.
    bool WindowPoint(Vector2 screen, int& x, int& y) const;
    std::unique_ptr<Impl> impl_;
    Counters counters_;
};

}  // namespace engine::platform
