// The rules of the cash rewards ("abroad13").
#pragma once
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"

class Abroad2HelpCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> closeBtn;
};

class Abroad2HelpWindow : public vesk::uiframework::WindowBase {
public:
    // Fills in the text and wires the close button; needs the loaded control to be an
    // Abroad2HelpCtrl and does nothing more without it.
    void OnLoadSuccess() override;
};
