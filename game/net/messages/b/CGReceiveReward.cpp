#include "game/net/messages/b/CGReceiveReward.h"

#include <memory>

#include "game/net/messages/b/GCReceiveReward.h"

namespace {
std::unique_ptr<CGReceiveReward> last;
}

void CGReceiveReward::sendStaticMsg(RewardType type, int id, std::function<void()> errorAction) {
    last = std::make_unique<CGReceiveReward>(int(type), id);
    cgReceiveReward = last.get();
    cgReceiveReward->SendBMessage(5000)
        .AddBMessageEvent([](vesk::GCBase* reply) {
            if (GCReceiveReward::receiveRewardMsg) GCReceiveReward::receiveRewardMsg(reply);
        })
        .AddErrorAction(std::move(errorAction));
}
