// Keyboard and pointer state as game code reads it (GetKeyDown, mousePosition...),
// and the feeds the host uses to put events in: the desktop window maps
// mouse and keys here, tests use TestInput. A key fed between frames is
// "down" during the next frame and cleared at its end. Pointer feeds also
// drive the event system, which delivers pointer events to the UI.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEventData.h"

namespace engine::input {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom left.
    static Vector3 mousePosition();
    // Text typed this frame.
    static const std::string& inputString();
    // The wheel's turn this frame, in notches (y > 0: away from the user).
    static Vector2 mouseScrollDelta();

    // Host feeds.
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(const std::string& utf8);
    static void FeedPointerDown(Vector2 screen, PointerButton button = PointerButton::Left);
    static void FeedPointerUp(Vector2 screen, PointerButton button = PointerButton::Left);
    static void FeedPointerMove(Vector2 screen);
    // The wheel turned over `screen`.
    static void FeedScroll(Vector2 screen, Vector2 notches);

    // A layer over the whole game (the ad SDK's full-screen ads) takes the
    // keyboard: while an interceptor is set, each key press goes to it
    // alone, typed text is dropped, and game code and the UI see no key
    // held, pressed or released. Setting one lets go of the keys held so
    // far. Empty: keys reach the game again.
    using KeyInterceptor = std::function<void(KeyCode)>;
    static void SetKeyInterceptor(KeyInterceptor interceptor);

    // End of frame: clears the per-frame flags (the engine calls it).
    static void EndFrame();
    static void Reset();
};

}  // namespace engine::input
