// One entry of the reward windows' opening queue: a window class and what to
// open it with. The queue opens its first entry when asked and the next
// whenever a window closes.
//
//   ui->AddAutoOpenWindow({AutoOpenWindow::Add<Abroad2AutoWindow>(),
//                          AutoOpenWindow::Add<Abroad2HelpWindow>()}, true);
#pragma once
#include <functional>
#include <memory>
#include <typeindex>

#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/UIOpenWindowParameterBase.h"

namespace vesk::uiframework {

class AutoOpenWindow {
public:
    WindowParam UiOpenWindowParameterBase;
    std::function<void(const WindowParam&)> openAcion;

    template <class T>
    static std::shared_ptr<AutoOpenWindow> Add(WindowParam param = nullptr) {
        static_assert(std::is_base_of_v<WindowBase, T>, "a window class derives from WindowBase");
        auto entry = std::make_shared<AutoOpenWindow>();
        entry->UiOpenWindowParameterBase = std::move(param);
        entry->openAcion = [](const WindowParam& p) { GameUIManager::GetInstance()->OpenUI<T>(p); };
        return entry;
    }
};

}  // namespace vesk::uiframework
