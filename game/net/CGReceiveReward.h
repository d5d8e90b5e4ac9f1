// Claiming a reward ("/b/receive/reward"): what kind (`operateType`, a
// RewardType) and which one (`id`); the reply carries the new balances.
#pragma once

#include "game/net/CGBase.h"

class CGReceiveReward : public vesk::CGBase {
public:
    CGReceiveReward(int operateType = 0, int id = 0) : id(id), operateType(operateType) {
        path = "/b/receive/reward";
    }
    std::string GetReceiveType() const override { return "GCReceiveReward"; }
    int id = 0;
    int operateType = 0;
};

class GCReceiveReward : public vesk::GCBase {
public:
    double sumCash = 0;
    int currentGold = 0;
    int operateType = 0;
    double bonusNum = 0;
};
