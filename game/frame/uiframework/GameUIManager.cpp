/*
 * Opens, orders and closes the reward windows, keeping one open window per class, with their views
 * under a common root. Opening looks the class up in WindowRegistry, builds and loads the window,
 * and enters it in mTypeScreens, the shared list that lookup, refresh, closing and the back key
 * work from. Closing a single window takes its entry out, opens the next queued window and then
 * runs the close callbacks. Window hooks and callbacks may open or close windows themselves, so
 * the loops that call them walk copies.
 */
#include "game/frame/uiframework/GameUIManager.h"

#include <algorithm>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/frame/TypeName.h"
#include "game/frame/uiframework/AutoOpenWindow.h"
#include "game/frame/uiframework/UIRoot.h"
#include "game/frame/uiframework/WindowRegistry.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.GameUIManager", GameUIManager);

namespace {

// The windows of one run go with its scene objects (tests, shutdown).
const bool kReset = engine::Engine::AddResetHook([] { GameUIManager::mTypeScreens.clear(); });

// Cuts one trailing "(Clone)" so the object carries its template's name: "UIRoot(Clone)", 13
// characters, is cut by 7 to "UIRoot". Other names stay as they are.
void StripClone(engine::GameObject* go) {
    constexpr std::string_view kClone = "(Clone)";
    if (go->name.ends_with(kClone)) go->name.resize(go->name.size() - kClone.size());
}

std::shared_ptr<WindowBase> FindOpen(std::type_index type) {
    for (auto& [t, w] : GameUIManager::mTypeScreens)
        if (t == type) return w;
    return nullptr;
}

// Callbacks run from the last added to the first, over a copy: one may add
// or remove callbacks.
template <class List, class... Args>
void RunLastFirst(const List& list, Args... args) {
    if (list.empty()) return;
    const List run = list;
    for (auto it = run.rbegin(); it != run.rend(); ++it)
        if (it->Live()) (*it)(args...);
}

// An empty action or one equal to an entry already in the list is ignored, so a callback added
// twice runs once and a single RemoveOne takes it out.
template <class List, class Action>
void AddOnce(List& list, const Action& action) {
    if (action && std::find(list.begin(), list.end(), action) == list.end()) list.push_back(action);
}

template <class List, class Action>
void RemoveOne(List& list, const Action& action) {
    if (auto it = std::find(list.begin(), list.end(), action); it != list.end()) list.erase(it);
}

}  // namespace

// If the UIRoot template does not load, uiRoot stays null and the rest still runs; RootCanvas then
// returns null and GetUIRootTransform falls back to this object.
void GameUIManager::Init() {
    if (engine::TemplatePtr prefab = engine::Resources::LoadTemplate("UIRoot")) {
        uiRoot = engine::Instantiate(prefab, transform());
        if (uiRoot) StripClone(uiRoot.get());
    }
    poolRoot = engine::GameObject::Create("UIPoolRoot", transform());
    poolRoot->AddComponent<engine::ui::Canvas>()->set_enabled(false);
    // The listener holds a Ref instead of a bare `this` and tests it, so a scene load after this
    // object is gone does nothing.
    sceneLoadedListener_ = engine::SceneManager::AddSceneLoaded(
        [self = engine::Ref<GameUIManager>(this)](const std::string&) {
            if (self) self->RefreshCamera();
        });
    backKey_ = BackKey::Hook(BackKey::kRewardWindows, [] { return HandleBackKey(); });
}

void GameUIManager::OnDestroy() {
    engine::SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    // Windows whose views go with this object go too (a duplicate has none).
    std::erase_if(mTypeScreens, [this](const auto& entry) {
        const auto& view = entry.second->mPanelRoot;
        return !view || view->transform()->IsChildOf(transform());
    });
}

// A UIRoot component decides which canvas counts; without one, the canvas on the root object
// itself is used. The result may be null, so the camera methods below test it first.
engine::ui::Canvas* GameUIManager::RootCanvas() const {
    if (!uiRoot) return nullptr;
    if (auto* root = uiRoot->GetComponent<UIRoot>()) return root->GetCanvas();
    return uiRoot->GetComponent<engine::ui::Canvas>();
}

engine::Camera* GameUIManager::UiCamera() const {
    engine::ui::Canvas* c = RootCanvas();
    return c ? c->worldCamera.get() : nullptr;
}

void GameUIManager::SetUICamera(engine::Camera* camera) {
    if (engine::ui::Canvas* c = RootCanvas()) c->worldCamera = camera;
}

// Fills in the main camera only when the canvas has none, so a camera given through SetUICamera is
// kept across scene loads as long as its reference still holds.
void GameUIManager::RefreshCamera() {
    engine::ui::Canvas* c = RootCanvas();
    if (c && !c->worldCamera) c->worldCamera = engine::Camera::main();
}

engine::Transform* GameUIManager::GetUIRootTransform() { return uiRoot ? uiRoot->transform() : transform(); }

std::shared_ptr<WindowBase> GameUIManager::OpenUI(const std::string& className, WindowParam param) {
    const WindowRegistry::Entry* entry = WindowRegistry::Find(className);
    if (!entry) {
        engine::Log::Error("GameUIManager: no window class \"" + className + "\"");
        return nullptr;
    }
    return OpenUI(*entry->info, std::move(param));
}

// The order number goes up on every call for a registered class, even when the window is already
// open or fails to load. The numbers can therefore have gaps, but a later window gets a higher
// one.
std::shared_ptr<WindowBase> GameUIManager::OpenUI(const std::type_info& type, WindowParam param) {
    const WindowRegistry::Entry* entry = WindowRegistry::Find(std::type_index(type));
    if (!entry) {
        engine::Log::Error("GameUIManager: window class " + frame::ShortTypeName(type) + " is not registered");
        return nullptr;
    }
    ++mUIOpenOrder;
    // A second open of the same class returns the existing window and makes its canvas visible
    // again if it was disabled. The new `param` is not used, and the window keeps its open order
    // and place.
    if (std::shared_ptr<WindowBase> open = FindOpen(type)) {
        if (open->mCtrlBase && open->mCtrlBase->ctrlCanvas && !open->mCtrlBase->ctrlCanvas->enabled())
            open->mCtrlBase->ctrlCanvas->set_enabled(true);
        return open;
    }
    std::shared_ptr<WindowBase> window = entry->make(param);
    window->Load(entry->name);
    // No view (the template is missing, logged by the loader): nothing is
    // registered, so no closed window lingers in the map.
    if (!window->mPanelRoot) return nullptr;
    // The window is registered before the open callbacks run, so a callback can already find it
    // with GetUI or close it; the local shared_ptr keeps it alive until the return.
    mTypeScreens.emplace_back(type, window);
    window->opened_ = true;
    window->SetOpenOrder(mUIOpenOrder);
    RunLastFirst(openActions, window.get());
    return window;
}

std::shared_ptr<WindowBase> GameUIManager::GetUI(const std::type_info& type) const { return FindOpen(type); }

bool GameUIManager::CloseUI(const std::type_info& type) {
    if (type == typeid(WindowBase)) return false;
    std::shared_ptr<WindowBase> window = FindOpen(type);
    if (!window) return false;
    window->OnClose();
    RemoveUI(window.get());  // an override that skipped the base's
    // The next queued window opens before the close callbacks run, so these may already find it
    // open. `window` still holds the closed one, which the second set of callbacks receives.
    ExecuteAutoOpenWindow();
    RunLastFirst(closeActions);
    RunLastFirst(closeActionList, window.get());
    return true;
}

// The types are collected first because closing changes mTypeScreens; each is looked up again in
// case an earlier window's OnClose already closed it. Unlike CloseUI, this neither advances the
// opening queue nor runs the close callbacks.
void GameUIManager::CloseAllUI() {
    std::vector<std::type_index> open;
    open.reserve(mTypeScreens.size());
    for (auto& [t, w] : mTypeScreens) open.push_back(t);
    for (std::type_index t : open) {
        if (t == std::type_index(typeid(WindowBase))) continue;
        if (std::shared_ptr<WindowBase> window = FindOpen(t)) {
            window->OnClose();
            RemoveUI(window.get());
        }
    }
}

void GameUIManager::RefreshAllData() {
    std::vector<std::shared_ptr<WindowBase>> open;
    open.reserve(mTypeScreens.size());
    for (auto& [t, w] : mTypeScreens) open.push_back(w);
    // An earlier window's RefreshData may have closed this one while the copy kept it alive, hence
    // the check.
    for (auto& w : open)
        if (w->isOpen()) w->RefreshData();
}

// Offers the key to the visible windows from the top down until one takes it; false means none
// did. Priority decides before opening order: a window at 20 opened third is asked before one at
// 15 opened ninth.
bool GameUIManager::HandleBackKey() {
    std::vector<std::shared_ptr<WindowBase>> shown;
    for (auto& [t, w] : mTypeScreens) {
        if (!w->mPanelRoot || !w->mPanelRoot->activeInHierarchy()) continue;
        if (w->mCtrlBase && w->mCtrlBase->ctrlCanvas && !w->mCtrlBase->ctrlCanvas->enabled()) continue;
        shown.push_back(w);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a->mSortingLayer != b->mSortingLayer ? a->mSortingLayer > b->mSortingLayer
                                                    : a->mOpenOrder > b->mOpenOrder;
    });
    for (auto& w : shown) {
        if (!w->isOpen()) continue;  // closed by a window above that let the key pass
        if (w->OnBackKey()) return true;
    }
    return false;
}

void GameUIManager::AddUI(WindowBase* sBase) {
    engine::Transform* t = sBase->mPanelRoot->transform();
    if (t->parent() != GetUIRootTransform()) t->SetParent(GetUIRootTransform(), false);
    // These values are relative to the parent, so they are reset only after the view hangs under
    // the root.
    t->setLocalPosition({0, 0, 0});
    t->localScale = {1, 1, 1};
    t->localEulerAngles = {0, 0, 0};
    StripClone(sBase->mPanelRoot.get());
    PlaceView(sBase);
}

// A window that is no longer listed is left alone, so a repeated call does not dispose it twice.
// The entry is erased before Dispose, so lookups made during Dispose no longer find the window.
void GameUIManager::RemoveUI(WindowBase* sBase) {
    auto it = std::find_if(mTypeScreens.begin(), mTypeScreens.end(),
                           [sBase](const auto& entry) { return entry.second.get() == sBase; });
    if (it == mTypeScreens.end()) return;
    std::shared_ptr<WindowBase> keep = std::move(it->second);  // alive through its Dispose
    mTypeScreens.erase(it);
    keep->Dispose();
}

void GameUIManager::PlaceView(WindowBase* sBase) {
    if (!sBase->mPanelRoot) return;
    engine::Transform* view = sBase->mPanelRoot->transform();
    engine::Transform* root = view->parent();
    if (!root) return;
    // Views draw in sibling order under the root: this one goes after
    // every view that sorts before or with it (a closing view keeps the
    // place it had).
    auto key = [](engine::Transform* t) {
        auto* c = t->gameObject()->GetComponent<engine::ui::Canvas>();
        return c ? std::pair(c->sortingLayer, c->sortingOrder) : std::pair(0, 0);
    };
    // Pairs compare by layer, then by open order. With siblings at (0,1), (15,2) and (20,3), a
    // view at (15,4) passes the first two and stops at the third, giving index 2. The view itself
    // is not counted, and a sibling without a canvas counts as (0,0).
    const std::pair<int, int> mine{sBase->mSortingLayer, sBase->mOpenOrder};
    int index = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* other = root->GetChild(i);
        if (other == view) continue;
        if (key(other) > mine) break;
        ++index;
    }
    view->SetSiblingIndex(index);
}

void GameUIManager::AddOpenAction(const OpenAction& action) { AddOnce(openActions, action); }
void GameUIManager::RemoveOpenAction(const OpenAction& action) { RemoveOne(openActions, action); }
void GameUIManager::AddCloseAction(const WindowCloseAction& action) { AddOnce(closeActionList, action); }
void GameUIManager::AddCloseAction(const CloseActionNoArg& action) { AddOnce(closeActions, action); }
void GameUIManager::RemoveCloseAction(const WindowCloseAction& action) { RemoveOne(closeActionList, action); }
void GameUIManager::RemoveCloseAction(const CloseActionNoArg& action) { RemoveOne(closeActions, action); }

// Duplicates are judged by entry pointer, not by window class: two separate entries for the same
// class both stay queued. Null entries are dropped.
void GameUIManager::AddAutoOpenWindow(const std::vector<std::shared_ptr<AutoOpenWindow>>& windows,
                                      bool isAutoExecute) {
    for (const auto& w : windows)
        if (w && std::find(autoWindowDic.begin(), autoWindowDic.end(), w) == autoWindowDic.end())
            autoWindowDic.push_back(w);
    if (isAutoExecute) ExecuteAutoOpenWindow();
}

void GameUIManager::ExecuteAutoOpenWindow() {
    if (autoWindowDic.empty()) return;
    std::shared_ptr<AutoOpenWindow> next = autoWindowDic.front();
    // The entry leaves the queue before it is opened, so if opening leads back here, the following
    // entry is taken and not this one again.
    autoWindowDic.erase(autoWindowDic.begin());
    if (next->openAcion) next->openAcion(next->UiOpenWindowParameterBase);
}

}  // namespace vesk::uiframework
