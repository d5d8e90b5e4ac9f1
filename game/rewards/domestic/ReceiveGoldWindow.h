// The bubble's gold: "+" and the amount, a native ad under it; either
// button closes it, and the gold then flies from the confirm button to the
// gold panel, where it is added.
#pragma once
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/UIOpenWindowParameterBase.h"
#include "game/frame/uiframework/WindowBase.h"

struct ReceiveGoldParam : vesk::uiframework::UIOpenWindowParameterBase {
    explicit ReceiveGoldParam(int gold) : gold(gold) {}
    int gold = 0;
};

class ReceiveGoldCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::ui::Button> confirmBtn, closeBtn;
    engine::Ref<engine::Transform> adArea;
};

class ReceiveGoldWindow : public vesk::uiframework::WindowBase {
public:
    explicit ReceiveGoldWindow(vesk::uiframework::WindowParam param) : WindowBase(std::move(param)) {}
    ReceiveGoldWindow() = default;

    void OnLoadSuccess() override;
    void OnClose() override;
    ReceiveGoldCtrl* view() const { return dynamic_cast<ReceiveGoldCtrl*>(CtrlBase()); }
    int gold() const;
};
