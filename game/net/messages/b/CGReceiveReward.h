// Claiming a reward ("/b/receive/reward"): which one (`id`) and what kind
// (`operateType`, a RewardType). sendStaticMsg keeps the last claim in
// `cgReceiveReward` and hands the reply to GCReceiveReward::receiveRewardMsg.
#pragma once

#include "game/net/CGBase.h"
#include "game/net/messages/b/RewardType.h"

class CGReceiveReward : public vesk::CGBase {
    VESK_REQUEST(CGReceiveReward, "CGReceiveReward")

public:
    CGReceiveReward(int operateType = 0, int id = 0) : id(id), operateType(operateType) { path = "/b/receive/reward"; }

    int id = 0;
    int operateType = 0;

    static inline CGReceiveReward* cgReceiveReward = nullptr;
    static void sendStaticMsg(RewardType type, int id);

    ENGINE_JSON_FIELDS_DERIVED(CGReceiveReward, vesk::CGBase, id, operateType)
};
