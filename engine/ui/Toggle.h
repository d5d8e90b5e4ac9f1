// An on/off switch. A click flips it; its `graphic` (the check mark) shows
// only when on. In a ToggleGroup, switching one on switches the others
// off, and the one that is on cannot be switched off unless the group
// allows it.
#pragma once
#include "engine/input/EventHandlers.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public input::IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;  // set in templates; use SetGroup from code
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* g);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(input::PointerEventData& e) override;

private:
    void Set(bool value, bool sendCallback);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> registeredWith_;

public:
    // Template field "isOn".
    void InternalLoadIsOn(bool v) { isOn_ = v; }
};

}  // namespace engine::ui
