// Claiming a reward ("/b/receive/reward"): which one (`id`) and what kind
// (`operateType`, a RewardType). sendStaticMsg keeps the last claim in
// `cgReceiveReward`, hands the reply to GCReceiveReward::receiveRewardMsg and
// runs the caller's `errorAction` when the request fails.
#pragma once

#include <functional>

#include "game/net/CGBase.h"
#include "game/net/messages/b/RewardType.h"

class CGReceiveReward : public vesk::CGBase {
    VESK_REQUEST(CGReceiveReward, "CGReceiveReward")

public:
    CGReceiveReward(int operateType = 0, int id = 0) : id(id), operateType(operateType) { path = "/b/receive/reward"; }

    int id = 0;
    int operateType = 0;

    static inline CGReceiveReward* cgReceiveReward = nullptr;
    static void sendStaticMsg(RewardType type, int id, std::function<void()> errorAction = nullptr);

    ENGINE_JSON_FIELDS_DERIVED(CGReceiveReward, vesk::CGBase, id, operateType)
};
