/*
 * Keeps a toggle's state, its check mark and its group in step. Clicks and both public setters go
 * through Set, which changes the flag, lets the group switch the others, and then updates the mark
 * and tells the listeners. registeredWith_ remembers the group actually joined, so the toggle can
 * leave it even after the group field has changed.
 */
#include "engine/ui/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

// While disabled the toggle only stores the group; OnEnable joins it later. Registration precedes
// the notification because the others can go off only if the group already sees this one as on.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredWith_.get()) old->UnregisterToggle(this);
    registeredWith_ = nullptr;
    group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        registeredWith_ = g;
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(this);
        registeredWith_ = g;
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredWith_.get()) {
        // Leaves before the check, so the group neither counts nor picks this toggle.
        g->UnregisterToggle(this);
        // The group keeps one toggle on among those still enabled.
        if (g->isActiveAndEnabled()) g->EnsureValidState();
    }
    registeredWith_ = nullptr;
}

void Toggle::Set(bool value, bool sendCallback) {
    // Also ends the recursion when the group sets toggles that are already off.
    if (isOn_ == value) return;
    isOn_ = value;
    ToggleGroup* g = group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The flag is already changed, so AnyTogglesOn sees the new state. Switching off the last
        // one finds none on, and unless allowSwitchOff is set it goes back on and listeners
        // receive true.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.get()) gr->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Reapplied here so that a graphic assigned later also gets the right alpha.
    ShowGraphic();
}

void Toggle::OnPointerClick(input::PointerEventData& e) {
    if (e.button != input::PointerButton::Left || !IsInteractable()) return;
    set_isOn(!isOn_);
}

static const bool toggleRegistered = [] {
    std::vector<ComponentRegistry::Field> fields{
        ComponentRegistry::MakeField<Toggle>("graphic", &Toggle::graphic),
        ComponentRegistry::MakeField<Toggle>("group", &Toggle::group),
        ComponentRegistry::Field{"isOn", [](Component* c, const nlohmann::json& j, BuildContext& ctx) {
                                     if (!j.is_boolean()) return ctx.Warn("isOn", "a boolean is expected");
                                     // Writes the flag directly, so loading triggers neither
                                     // callbacks nor group rules; OnEnable informs the group.
                                     static_cast<Toggle*>(c)->InternalLoadIsOn(j.get<bool>());
                                 }},
    };
    return ComponentRegistry::Add<Toggle>("Toggle", std::move(fields), "Selectable");
}();

}  // namespace engine::ui
