/*
 * Gives a window's view a dimming mask that catches clicks: the template is loaded on first use,
 * kept for later windows and cloned into each view, so a mask goes with its view.
 */
#include "game/frame/uiframework/MaskScreenManager.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/uiframework/WindowBase.h"

namespace vesk::uiframework {

namespace {
MaskScreenManager*& Instance() {
    static MaskScreenManager* instance = nullptr;
    return instance;
}
// A test's resources go with its engine: the next test loads the mask anew.
const bool kReset = engine::Engine::AddResetHook([] {
    // Only the template is dropped; the manager object stays, so pointers from GetInstance remain
    // valid.
    if (Instance()) Instance()->goAutoMask.reset();
});
}  // namespace

MaskScreenManager* MaskScreenManager::GetInstance() {
    if (!Instance()) Instance() = new MaskScreenManager();  // lives for the process
    return Instance();
}

void MaskScreenManager::Show(WindowBase* screen, float alpha) {
    if (!goAutoMask) goAutoMask = engine::Resources::LoadTemplate("UIAutoMask");
    if (!goAutoMask || !screen || !screen->mPanelRoot) return;
    engine::GameObject* mask = engine::Instantiate(goAutoMask, screen->mPanelRoot->transform());
    if (!mask) return;
    // Later siblings draw on top and are hit first, so the content keeps its own clicks.
    mask->transform()->SetAsFirstSibling();
    mask->name = kMaskName;
    if (auto* image = mask->GetComponent<engine::ui::Image>()) image->color = engine::Color(0, 0, 0, alpha);
    if (auto* button = mask->GetComponent<engine::ui::Button>()) {
        // Held weakly, the window is not kept alive by its mask's button, and a click after it is
        // gone does nothing.
        button->onClick.AddListener([window = std::weak_ptr<WindowBase>(screen->weak_from_this())] {
            if (auto w = window.lock()) w->OnClickMaskArea();
        });
    }
}

}  // namespace vesk::uiframework
