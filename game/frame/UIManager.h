// The puzzle's window manager, in its first form: it keeps every show and
// hide request in order (the windows themselves and their templates come
// with the window framework) and answers which window is showing.
#pragma once

#include <memory>
#include <vector>

#include "game/frame/SingletonComponent.h"
#include "game/frame/UIEventData.h"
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

    std::vector<Request> requests;
};
