/*
 * Enforces the one-on rule over a list of toggles that add and remove themselves as they are
 * enabled and disabled. Switching goes through the toggles' own setters, which call back into
 * AnyTogglesOn and NotifyToggleOn, so the order of changes matters. Registration order decides
 * which toggle counts as first.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Iterates over a copy, because callbacks may register or unregister toggles. t must already
    // be on: otherwise the last other one would find none on and switch itself back.
    auto list = toggles_;
    for (auto& r : list) {
        Toggle* other = r.get();
        if (!other || other == t) continue;
        sendCallback ? other->set_isOn(false) : other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, or the last toggle would turn itself on again. Callbacks run meanwhile
    // see the value true.
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.get()) sendCallback ? t->set_isOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    // Dropping dead references first makes front() valid to dereference below.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (allowSwitchOff || toggles_.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        toggles_.front()->set_isOn(true);
        return;
    }
    // The first stays on throughout, so the others can go off without being forced back.
    for (size_t i = 1; i < on.size(); ++i) on[i]->set_isOn(false);
}

ENGINE_REGISTER_COMPONENT(ToggleGroup, allowSwitchOff);

}  // namespace engine::ui
