// A reward window: a plain object of a class derived from WindowBase whose
// view is the template "UI/" + its class name (UICtrlBase on the view's
// root). Windows are made and opened only by GameUIManager::OpenUI, which
// builds a new object and a new view at every opening; a window class
// registers once (WindowRegistry.h):
//
//   class Abroad2HelpWindow : public vesk::uiframework::WindowBase {
//   public:
//       void OnLoadSuccess() override {
//           WindowBase::OnLoadSuccess();
//           auto* view = static_cast<Abroad2HelpCtrl*>(CtrlBase());
//           view->closeBtn->onClick.AddListener([this] { CloseSelf(); });
//       }
//   };
//   UIFRAMEWORK_REGISTER_WINDOW(Abroad2HelpWindow);
//
// Overrides call the base first. During OnLoadSuccess the window is not yet
// open: GetUI does not find it and its drawing order is still 0.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "game/frame/uiframework/EWindowAnim.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/UIOpenWindowParameterBase.h"

namespace vesk::uiframework {

class WindowBase : public std::enable_shared_from_this<WindowBase> {
public:
    engine::Ref<engine::GameObject> mPanelRoot;  // the view's root
    engine::Ref<engine::Transform> mAnimRoot;    // its first child: what the animations scale
    std::string mStrUIName;                      // template name
    engine::Ref<UICtrlBase> mCtrlBase;
    int mOpenOrder = 0;
    int mSortingLayer = 0;  // the view's priority
    WindowParam mOpenParam;
    std::function<void()> ClickMaskAcion;
    std::function<void()> CloseAction;  // runs once, when the window closes

    WindowBase();
    explicit WindowBase(WindowParam param);
    // A view template other than the class name (empty: the class name).
    WindowBase(std::string UIName, WindowParam param);
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    virtual void StartLoad(const std::string& UIName, WindowParam param);
    virtual void RefreshData() {}
    // Shows the mask when the view asks for one. Windows bind their
    // controls and subscribe here.
    virtual void OnLoadSuccess();
    // Clears and unregisters the window, stops its view taking clicks and
    // lets it go, then runs CloseAction. Runs once per window.
    virtual void OnClose();
    // Destroys the view, at once or after its close animation.
    virtual void Dispose();
    // The back key while this is the top reward window. The base closes
    // the window; a window whose close button has guards runs that same
    // path instead. True when the key is taken (closed, or refused by a
    // guard); false lets it pass to the windows below (an overlay that is
    // no dialog).
    virtual bool OnBackKey();

    UICtrlBase* CtrlBase() const { return mCtrlBase.get(); }
    void AddMaskClickAction(std::function<void()> action) { ClickMaskAcion = std::move(action); }
    void AddCloseAction(std::function<void()> closeAction) { CloseAction = std::move(closeAction); }
    void OnClickMaskArea();
    void SetOpenOrder(int openOrder);
    EWindowAnim GetWindowOpenAnim() const;
    EWindowAnim GetWindowCloseAnim() const;

    // Closes this window through the manager (CloseUI of its class), with
    // the manager's close callbacks and the next queued window; false when
    // it is not the open window of its class.
    bool CloseSelf();
    // The opening parameter as the window's own type, or null.
    template <class P>
    P* OpenParam() const {
        return dynamic_cast<P*>(mOpenParam.get());
    }
    // Registered and not closed.
    bool isOpen() const { return opened_ && !closed_; }

private:
    friend class GameUIManager;
    void Load(const std::string& className);
    void PanelLoadComplete(const engine::TemplatePtr& prefab);
    void UpdateLayoutLevel();

    std::string requestedName_;
    bool opened_ = false;
    bool closed_ = false;
    bool disposed_ = false;
};

}  // namespace vesk::uiframework
