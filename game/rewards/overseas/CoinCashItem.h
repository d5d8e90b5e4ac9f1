// A gold offer in the gold cash-out window: its icon by its place among
// the offers (a pay type's picture while there are open pay types for it,
// else a pile of gold), what it pays and costs in gold, and the buy and
// details buttons by the player's order of it.
#pragma once
#include "game/rewards/overseas/CashItemBase.h"

class CoinCashItem : public CashItemBase {
public:
    void init(const BCashModel& model) override;
    void refreshTips() override { ShowOrderMark(); }
};
