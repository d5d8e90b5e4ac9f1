// The order of a money offer through one of the country's pay types: the
// pay types as toggles (a closed one cannot be chosen: "abroad61"), and the
// inputs the chosen one asks for, in nine rows (name, phone twice, account
// twice, account type, bank branch, check digit, document id). Confirm
// checks what was typed (every shown row filled, at most 64 characters, no
// control characters, the repeated rows alike) and sends the payment (an
// automatic offer: "/b/abroad/payment") or the account order ("/b/cash");
// it waits for the answer, and works again after a failure.
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "game/frame/uiframework/UICtrlBase.h"
#include "game/frame/uiframework/WindowBase.h"
#include "game/net/messages/b/Pay.h"
#include "game/rewards/overseas/InputItem.h"
#include "game/rewards/overseas/ToggleItem.h"

class Abroad2TrueCashOrderCtrl : public vesk::uiframework::UICtrlBase {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> cashNum;
    engine::Ref<engine::Transform> toggleParent;
    engine::TemplatePtr toggleTemplate;
    engine::Ref<engine::ui::ToggleGroup> toggleGroup;
    std::vector<engine::Ref<InputItem>> infos;  // the nine rows
    engine::Ref<engine::Transform> infoParent;
    engine::Ref<engine::ui::Button> confirmBtn;
    engine::Ref<engine::ui::Button> closeBtn;
};

class Abroad2TrueCashOrderWindow : public vesk::uiframework::WindowBase {
public:
    enum Row { Name, Phone, PhoneAgain, Account, AccountAgain, AccountType, BankBranch, CheckDigit, DocumentId, kRows };

    void OnLoadSuccess() override;
    void OnClose() override;
    void OnConfirm();
    // Shows the rows the chosen pay type asks for.
    void ShowRows();
    bool sending() const { return sending_; }
    bool RowShown(int row) const;
    Abroad2TrueCashOrderCtrl* view() const { return dynamic_cast<Abroad2TrueCashOrderCtrl*>(CtrlBase()); }
    const std::vector<engine::Ref<ToggleItem>>& toggles() const { return toggles_; }

private:
    void Choose(ToggleItem* item, bool on);
    void Release();
    std::vector<engine::Ref<ToggleItem>> toggles_;
    bool sending_ = false;
};
