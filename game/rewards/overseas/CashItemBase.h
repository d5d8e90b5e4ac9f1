// What the two offer items share (MoneyCashItem, CoinCashItem): the offer,
// its texts and buttons, and the marks of the player's order of it: none
// (buy), open or failed ("abroad55", details), paid out ("abroad59").
#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/net/messages/b/BCashModel.h"

class CashItemBase : public engine::Component {
public:
    int id = 0;  // the offer's cashId
    BCashModel currModel;
    engine::ui::SpritePtr currModelSprite;
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::ui::Text> costText;
    engine::Ref<engine::ui::Text> tipsText;
    engine::Ref<engine::GameObject> tips;
    engine::Ref<engine::ui::Button> cashBtn;
    engine::Ref<engine::ui::Button> detailBtn;

    virtual void init(const BCashModel& model) = 0;
    // Shows the order of `cashModel` when it is this offer's.
    virtual void refreshTips() = 0;

protected:
    // Open or failed order, or paid out; false when the offer has none.
    bool ShowOrderMark();
    void ShowOpen();
    void ShowPaid();
};
