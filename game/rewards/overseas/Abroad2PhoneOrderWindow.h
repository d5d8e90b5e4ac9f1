// The phone prize's delivery address: address, name and phone number, each
// trimmed, at most 128 characters and no control characters ("abroad6",
// "abroad7", "abroad8" when one is empty or refused). Confirm sends
// "/b/cash" PhoneNext for step 0 with them, once, and waits for the answer
// (which closes this window and opens the phone window) or the failure.
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class Abroad2PhoneOrderCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::InputField> addr;
    engine::Ref<engine::ui::InputField> name;
    engine::Ref<engine::ui::InputField> phone;
    engine::Ref<engine::ui::Button> confirmBtn;
    engine::Ref<engine::ui::Button> closeBtn;
};

class Abroad2PhoneOrderWindow : public vesk::uiframework::WindowBase {
public:
    static constexpr size_t kMaxChars = 128;

    void OnLoadSuccess() override;
    void OnConfirm();
    bool sending() const { return sending_; }
    Abroad2PhoneOrderCtrl* view() const { return dynamic_cast<Abroad2PhoneOrderCtrl*>(CtrlBase()); }

private:
    void Release();
    bool sending_ = false;
};
