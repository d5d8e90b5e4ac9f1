// A money offer in the money cash-out window: the country's background and
// icon, what it pays and costs, the automatic-payout mark (`hand`), and the
// buy, details and paid-out notice buttons by the player's order of it.
#pragma once
#include "game/rewards/overseas/CashItemBase.h"

class MoneyCashItem : public CashItemBase {
public:
    engine::Ref<engine::ui::Button> tipsBtn;  // paid-out notice
    engine::Ref<engine::GameObject> hand;

    void init(const BCashModel& model) override;
    void refreshTips() override;
};
