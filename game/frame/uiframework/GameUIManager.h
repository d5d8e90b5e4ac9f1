// The reward screens' window manager: at most one open window per window
// class, views layered by priority and then opening order above the puzzle's
// windows and below the toast. Main thread only.
//
//   auto* ui = GameUIManager::GetInstance();
//   if (auto w = ui->OpenUI<Abroad2GetMoneyWindow>())   // null: no view template
//       w->AddCloseAction(done);
//   else
//       done();                                         // callers cope with null
//   ui->CloseUI<Abroad2GetMoneyWindow>();
//   if (GameUIManager::HandleBackKey()) return;         // a reward window took Escape
//
// Every opening builds a new window object and a new view; nothing is kept
// after a close. A window object handed out stays valid while it is held,
// but is inert once closed.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/frame/BackKey.h"
#include "game/frame/MonoSingleton.h"
#include "game/frame/uiframework/UIAction.h"
#include "game/frame/uiframework/UIOpenWindowParameterBase.h"
#include "game/frame/uiframework/WindowBase.h"

namespace vesk::uiframework {

class AutoOpenWindow;
class UIRoot;

class GameUIManager : public MonoSingleton<GameUIManager> {
public:
    using OpenAction = UIAction<WindowBase*>;
    using WindowCloseAction = UIAction<WindowBase*>;
    using CloseActionNoArg = UIAction<>;

    // The open window of each class, in opening order.
    static inline std::vector<std::pair<std::type_index, std::shared_ptr<WindowBase>>> mTypeScreens;

    engine::Ref<engine::GameObject> uiRoot;    // from the template "UIRoot"
    engine::Ref<engine::GameObject> poolRoot;  // "UIPoolRoot", a disabled canvas
    int mUIOpenOrder = 0;                      // OpenUI calls so far
    std::vector<OpenAction> openActions;
    std::vector<WindowCloseAction> closeActionList;
    std::vector<CloseActionNoArg> closeActions;
    std::vector<std::shared_ptr<AutoOpenWindow>> autoWindowDic;

    // Opens the window of class T (or returns the open one). Null when T
    // is not registered or its view template is missing (logged).
    template <class T>
    std::shared_ptr<T> OpenUI(WindowParam param = nullptr) {
        static_assert(std::is_base_of_v<WindowBase, T>, "a window class derives from WindowBase");
        return std::static_pointer_cast<T>(OpenUI(typeid(T), std::move(param)));
    }
    std::shared_ptr<WindowBase> OpenUI(const std::type_info& type, WindowParam param = nullptr);
    // By registered class name ("Abroad2CashWindow").
    std::shared_ptr<WindowBase> OpenUI(const std::string& className, WindowParam param = nullptr);

    template <class T>
    std::shared_ptr<T> GetUI() const {
        return std::static_pointer_cast<T>(GetUI(typeid(T)));
    }
    std::shared_ptr<WindowBase> GetUI(const std::type_info& type) const;

    // False when none is open or T is WindowBase itself.
    template <class T>
    bool CloseUI() {
        return CloseUI(typeid(T));
    }
    bool CloseUI(const std::type_info& type);
    // Every open window, without the queued window and the close callbacks.
    void CloseAllUI();
    void RefreshAllData();

    // The back key: offers it to the open, shown reward windows from the top
    // down (OnBackKey: each closes through its own path, or refuses); true
    // when one took it, false when none is open or all let it pass. Static:
    // asking makes no manager.
    static bool HandleBackKey();

    engine::Camera* UiCamera() const;
    engine::Camera* GetUICamera() const { return UiCamera(); }
    void SetUICamera(engine::Camera* camera);
    // Gives the "UIRoot" canvas the main camera when it has none.
    void RefreshCamera();
    // The parent of every window view.
    engine::Transform* GetUIRootTransform();

    // Adding a callback already present does nothing; removing takes out
    // one occurrence. Called from the last added to the first.
    void AddOpenAction(const OpenAction& action);
    void RemoveOpenAction(const OpenAction& action);
    void AddCloseAction(const WindowCloseAction& action);
    void AddCloseAction(const CloseActionNoArg& action);
    void RemoveCloseAction(const WindowCloseAction& action);
    void RemoveCloseAction(const CloseActionNoArg& action);

    // Queues each entry not already queued; with `isAutoExecute` opens the
    // first at once. Each CloseUI opens the next.
    void AddAutoOpenWindow(const std::vector<std::shared_ptr<AutoOpenWindow>>& windows, bool isAutoExecute);
    void ExecuteAutoOpenWindow();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    friend class WindowBase;
    // WindowBase only: the loaded view goes in its place under the root;
    // the window leaves the map and lets its view go.
    void AddUI(WindowBase* sBase);
    static void RemoveUI(WindowBase* sBase);
    // Keeps the views in drawing order: priority, then opening order.
    void PlaceView(WindowBase* sBase);
    engine::ui::Canvas* RootCanvas() const;

    int sceneLoadedListener_ = 0;
    // The reward windows are drawn above the puzzle's: they take Escape first.
    BackKey::Hook backKey_;
};

}  // namespace vesk::uiframework
