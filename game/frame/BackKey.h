// The back key (Escape on the desktop, the phone's back button). A press
// goes to the handlers in order, highest order first, until one takes it;
// each answers whether it did. What is drawn on top is asked first, so the
// top window closes before anything behind it reacts:
//
//   kRewardWindows  the reward screens' window manager (drawn above the
//                   puzzle's windows): closes its top window
//   kPuzzleWindows  UIManager: closes the puzzle's top window through its
//                   own close path (its close button), so its guards hold
//   kGame           GameManager: during a level opens or closes the
//                   settings, on the bare title quits
//
// A window manager joins by keeping a hook for as long as it lives (the
// hook's end removes its handler):
//
//   BackKey::Hook backKey_;
//   backKey_ = BackKey::Hook(BackKey::kRewardWindows, [self] { return self && self->CloseTop(); });
//
// The key is read once a frame, after every component's Update. Main
// thread only.
#pragma once

#include <functional>
#include <utility>

class BackKey {
public:
    // True: the press was taken and goes no further.
    using Handler = std::function<bool()>;

    static constexpr int kRewardWindows = 200;
    static constexpr int kPuzzleWindows = 100;
    static constexpr int kGame = 0;

    // Handlers of equal order are asked in the order they were added.
    static int Add(int order, Handler handler);
    static void Remove(int id);
    // One press handed to the handlers; true when one took it.
    static bool Press();

    // A handler added for the hook's lifetime.
    class Hook {
    public:
        Hook() = default;
        Hook(int order, Handler handler) : id_(Add(order, std::move(handler))) {}
        Hook(Hook&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
        Hook& operator=(Hook&& o) noexcept {
            if (this != &o) {
                Reset();
                id_ = std::exchange(o.id_, 0);
            }
            return *this;
        }
        ~Hook() { Reset(); }
        void Reset() {
            if (id_) Remove(id_);
            id_ = 0;
        }

    private:
        int id_ = 0;
    };
};
