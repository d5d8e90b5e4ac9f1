// The rules of the gold withdrawals: a title, a description (both from its
// template) and a close button.
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class GoldHelpCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Button> closeBtn;
};

class GoldHelpWindow : public vesk::uiframework::WindowBase {
public:
    void OnLoadSuccess() override;
};
