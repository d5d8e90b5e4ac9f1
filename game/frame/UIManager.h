// The puzzle's window manager. A window of type X is loaded from the
// template "Prefabs/UI/Window/" + X on its first show, as a child of the
// manager's node, and kept (hidden, never destroyed) afterwards.
//
// Every show and hide request is also kept in order, so callers and tests
// can tell which window is meant to be showing even when its template is
// missing: such a show logs an error, is recorded and does nothing else.
//
// The back key closes the top window first (BackKey, order kPuzzleWindows).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "game/frame/BackKey.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/UIEventData.h"
#include "game/frame/UIWindowBase.h"
#include "game/frame/WindowType.h"

class UIManager : public VeskGames::Singleton::SingletonComponent<UIManager> {
public:
    struct Request {
        WindowType type;
        std::shared_ptr<UIEventData> data;  // null when shown without data
        bool show = true;                   // false: a hide request
    };

    void ShowWindow(WindowType type, std::shared_ptr<UIEventData> data);
    void HideWindow(WindowType type);
    // Shown and not hidden since.
    bool IsShowing(WindowType type) const;
    // The loaded window of `type`, or null.
    UIWindowBase* GetWindow(WindowType type) const;
    // The showing window drawn above the others, or null.
    UIWindowBase* TopWindow() const;

    // Only the empty map: the window manager does not run its base's
    // duplicate check.
    void Awake() override;
    void OnDestroy() override;

    std::map<WindowType, engine::Ref<UIWindowBase>> windows;
    engine::Ref<engine::GameObject> mask;    // activated at every show
    engine::Ref<engine::Transform> coinPanel;  // kept above every window
    std::vector<Request> requests;

private:
    UIWindowBase* Load(WindowType type);
    // The back key: the top window closes through its own close path.
    bool BackPressed();
    void HideHandler();

    BackKey::Hook backKey_;
};
