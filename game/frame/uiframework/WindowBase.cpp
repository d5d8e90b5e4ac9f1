/*
 * Takes a reward window from template to view and back. Load leads through StartLoad and
 * ResourcesMgr to PanelLoadComplete, which builds the view, sets its drawing order, starts the
 * opening animation, runs the derived hooks and hands the window to GameUIManager. If no view
 * results, mPanelRoot stays null and neither the hooks nor AddUI run. Closing has two separate
 * steps, each guarded by its own flag: OnClose ends the window's open state, Dispose destroys the
 * view.
 */
#include "game/frame/uiframework/WindowBase.h"

#include "engine/tween/DOTween.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/MaskScreenManager.h"
#include "game/frame/uiframework/ResourcesMgr.h"

namespace vesk::uiframework {

WindowBase::WindowBase() = default;
WindowBase::WindowBase(WindowParam param) : mOpenParam(std::move(param)) {}
WindowBase::WindowBase(std::string UIName, WindowParam param)
    : mOpenParam(std::move(param)), requestedName_(std::move(UIName)) {}
WindowBase::~WindowBase() = default;

// Apart from the constructors, so that the view's load reaches the
// derived window's OnLoadSuccess.
void WindowBase::Load(const std::string& className) {
    StartLoad(requestedName_.empty() ? className : requestedName_, mOpenParam);
}

void WindowBase::StartLoad(const std::string& UIName, WindowParam param) {
    mStrUIName = UIName;
    mOpenParam = std::move(param);
    // Capturing a bare this works because the action runs inside this call; a deferred load would
    // have to keep the window alive.
    ResourcesMgr::GetInstance()->LoadAsset(mStrUIName,
                                           [this](const engine::TemplatePtr& prefab) { PanelLoadComplete(prefab); });
}

void WindowBase::PanelLoadComplete(const engine::TemplatePtr& prefab) {
    GameUIManager* ui = GameUIManager::GetInstance();
    mPanelRoot = engine::Instantiate(prefab, ui->GetUIRootTransform());
    if (!mPanelRoot) return;
    engine::Transform* root = mPanelRoot->transform();
    mAnimRoot = root->childCount() > 0 ? root->GetChild(0) : nullptr;
    mCtrlBase = mPanelRoot->GetComponent<UICtrlBase>();
    // The view now shares ownership of its window. The lock gives null unless a shared_ptr already
    // owns the window, so loading cannot start in the constructor.
    if (mCtrlBase) mCtrlBase->window_ = weak_from_this().lock();
    UpdateLayoutLevel();
    // Scale implies a controller, since GetWindowOpenAnim returns None without one; that is why
    // mCtrlBase is used unchecked below.
    if (GetWindowOpenAnim() == EWindowAnim::Scale && mAnimRoot) {
        mAnimRoot->localScale = {0, 0, 0};
        engine::DOScale(mAnimRoot.get(), 1.0f, mCtrlBase->OpenAnimTime).SetEase(engine::Ease::OutBack);
    }
    OnLoadSuccess();
    RefreshData();
    ui->AddUI(this);
}

// The view's canvas takes the window's place in the drawing order; a view
// without a controller draws at priority 0.
void WindowBase::UpdateLayoutLevel() {
    engine::ui::Canvas* canvas =
        mCtrlBase ? mCtrlBase->EnsureCanvas() : mPanelRoot->GetComponent<engine::ui::Canvas>();
    mSortingLayer = mCtrlBase ? int(mCtrlBase->WindowPriority) : 0;
    if (!canvas) return;
    if (engine::Camera* camera = GameUIManager::GetInstance()->UiCamera()) canvas->worldCamera = camera;
    canvas->pixelPerfect = true;
    canvas->sortingLayer = mSortingLayer;
    canvas->sortingOrder = mOpenOrder;
}

void WindowBase::OnLoadSuccess() {
    if (mCtrlBase && mCtrlBase->m_UseMask) MaskScreenManager::GetInstance()->Show(this, mCtrlBase->m_MaskAlpha);
}

void WindowBase::OnClose() {
    if (closed_) return;
    closed_ = true;
    // Cleared and unregistered before the action runs, so a CloseUI or an
    // opening inside the action meets a closed window.
    std::function<void()> action = std::move(CloseAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    CloseAction = nullptr;
    if (mPanelRoot)
        if (auto* receiver = mPanelRoot->GetComponent<engine::ui::GraphicRaycaster>()) receiver->set_enabled(false);
    // From here on only the local action is used, none of the window's members.
    GameUIManager::RemoveUI(this);
    if (action) action();
}

void WindowBase::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (!mPanelRoot) return;
    if (GetWindowCloseAnim() == EWindowAnim::Scale && mAnimRoot) {
        engine::DOKill(mAnimRoot.get());  // an opening still under way
        // Closing halfway through the opening would otherwise shrink from whatever scale had been
        // reached.
        mAnimRoot->localScale = {1, 1, 1};
        const float time = mCtrlBase->CloseAnimTime;
        // The callback holds its own reference to the panel and checks it, because the timed
        // Destroy below may get there first. With a CloseAnimTime of 0.25 both fall due after 0.25
        // seconds.
        engine::DOScale(mAnimRoot.get(), 0.0f, time).SetEase(engine::Ease::InBack).OnComplete([panel = mPanelRoot] {
            if (panel) engine::Destroy(panel.get());
        });
        // A tween stopped early (its content killed or destroyed by the
        // window's own clean-up) calls nothing: the view still goes.
        engine::Destroy(mPanelRoot.get(), time);
    } else {
        engine::Destroy(mPanelRoot.get());
    }
}

bool WindowBase::OnBackKey() {
    CloseSelf();
    // The key counts as taken even when CloseSelf returns false.
    return true;
}

void WindowBase::OnClickMaskArea() {
    if (ClickMaskAcion) ClickMaskAcion();
}

void WindowBase::SetOpenOrder(int openOrder) {
    // Stored even without a view, so UpdateLayoutLevel can apply it to a view loaded later.
    mOpenOrder = openOrder;
    if (!mPanelRoot) return;
    engine::ui::Canvas* canvas = mCtrlBase ? mCtrlBase->ctrlCanvas.get() : mPanelRoot->GetComponent<engine::ui::Canvas>();
    if (canvas) canvas->sortingOrder = openOrder;
    GameUIManager::GetInstance()->PlaceView(this);
}

EWindowAnim WindowBase::GetWindowOpenAnim() const {
    return mCtrlBase ? mCtrlBase->WindowOpenAnim : EWindowAnim::None;
}

EWindowAnim WindowBase::GetWindowCloseAnim() const {
    return mCtrlBase ? mCtrlBase->WindowCloseAnim : EWindowAnim::None;
}

bool WindowBase::CloseSelf() {
    GameUIManager* ui = GameUIManager::GetInstance();
    const std::type_info& type = typeid(*this);
    // CloseUI goes by class, so without this check a window that is no longer the open one could
    // close another object of its class.
    if (ui->GetUI(type).get() != this) return false;
    return ui->CloseUI(type);
}

}  // namespace vesk::uiframework
