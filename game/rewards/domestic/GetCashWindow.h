// A withdrawal of the gold details' tier chosen last: name and payment
// account, sent once ("gold/cash" for the gold tier, "cash/trigger/v2"
// with the tier's amount for the money tiers); the confirmation shows the
// account and the order id. A second submit while one is on its way is
// ignored.
#pragma once
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/net/messages/GCGoldCash.h"
#include "game/rewards/domestic/GoldInfoWindow.h"

class GetCashCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::GameObject> form, confirm;
    engine::Ref<engine::ui::InputField> nameInput, accountInput;
    engine::Ref<engine::ui::Text> cashLimitText, confirmAccount, confirmId;
    engine::Ref<engine::ui::Button> submitBtn, closeBtn, confirmClose;
};

class GetCashWindow : public vesk::uiframework::WindowBase {
public:
    // The phone number every tier sends.
    static constexpr const char* kPhone = "00000000";

    bool isHaveSub = false;
    std::string uuid;  // the order id's first 8 characters
    std::optional<vesk::GCGoldCash> goldCash;
    GoldInfoCashType tier = GoldInfoCashType::One;

    void OnLoadSuccess() override;
    GetCashCtrl* view() const { return dynamic_cast<GetCashCtrl*>(CtrlBase()); }
    void OnSubmit();

private:
    void GoldCashHandle(vesk::GCBase* reply);
    void CashTriggerHandle(vesk::GCBase* reply);
    void ShowConfirmation();
    std::string account_;
};
