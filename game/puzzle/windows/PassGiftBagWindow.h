// The pass gift: a coin gift for passed levels, claimable while the gift
// level is at most the number of passed levels, paid after a rewarded video.
// Opened at a level start (closing it then starts the level intro) or from
// the HUD's gift button during a level.
#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/frame/UIWindowBase.h"
#include "game/net/messages/b/RewardType.h"
#include "game/puzzle/windows/PassGiftBagData.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace vesk {
class GCBase;
}

class PassGiftBagWindow : public UIWindowBase {
public:
    engine::Ref<engine::ui::Text> percent, target, coin;
    engine::Ref<engine::ui::Button> ad;  // claim
    engine::Ref<engine::Transform> len;
    engine::Ref<engine::Transform> light;
    engine::Ref<engine::GameObject> top;  // the claim; shown only when the reward layer is ready
    engine::Ref<engine::GameObject> noClaim;  // shown in its place otherwise (a plain OK)
    bool isGift = false;
    bool isPlaying = false;
    float MaxLen = 0;
    int giftLevel = 0;
    int level = 0;
    bool isClose = true;
    bool isOpen = false;
    RewardType _rewardType = RewardType::Cash;


    void InitView(std::shared_ptr<UIEventData> _data) override;
    void InitBtn() override;
    void OnHide() override;
    void SetAdStatus();
    // Enter claims while a gift can be claimed, else it is the plain OK.
    engine::ui::Button* DefaultButton() override;

    // The claim's steps, each run when the previous one ends: the video,
    // then the claim to the server, then the fly-in.
    void Claim();
    void SendClaim();
    void ReceiveReward(vesk::GCBase* reply);
    bool claiming() const { return claiming_; }

private:
    void GiftPaid(int gained, int currentGold);
    void FlyInEnded(int currentGold);

    engine::Tween lightTween_;
    // A claim is on its way (video, request, fly-in): a second press while
    // it runs would be paid a second time.
    bool claiming_ = false;
    // The video was watched to its end and its claim not yet answered.
    bool videoEarned_ = false;
};
