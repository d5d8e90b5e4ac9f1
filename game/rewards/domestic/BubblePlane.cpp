/*
 * Shows a drifting bubble that the player taps for gold. Once Init has read the interval, Update
 * counts time while the bubble is hidden and the login data has bubbles left, then shows it at a
 * random spot. A tap sends CGBubble; the reply hides the bubble, stores the new remainder in the
 * shared login data and opens the gold window, after which the count starts again.
 */
#include "game/rewards/domestic/BubblePlane.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/net/CGBase.h"
#include "game/net/messages/CGBubble.h"
#include "game/rewards/BubbleDrift.h"
#include "game/rewards/RedPacketSoundManager.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/ReceiveGoldWindow.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

ENGINE_REGISTER_COMPONENT(BubblePlane, clickBtn, scaleCurve, scaleDuration, scaleSize, bubbleRadius, moveSpeed);

using vesk::RedEnvelopeManager;

namespace {
// Allocated once and not freed, so no static destructor runs at exit while planes may still refer
// to it.
engine::Ref<BubblePlane>& OnlyRef() {
    static auto* r = new engine::Ref<BubblePlane>();
    return *r;
}
}  // namespace

BubblePlane* BubblePlane::Only() { return OnlyRef().get(); }

// The first plane stays the only one; a later one removes just its own component, and the other
// methods compare against OnlyRef because they may still be called on it.
void BubblePlane::Awake() {
    if (OnlyRef() && OnlyRef().get() != this) {
        engine::Destroy(this);
        return;
    }
    OnlyRef() = this;
    if (clickBtn) clickBtn->gameObject()->SetActive(false);  // hidden from the start
}

void BubblePlane::Start() {
    if (OnlyRef().get() != this || !clickBtn) return;
    rewards::StartBubblePulse(clickBtn->transform(), scaleSize, scaleDuration, scaleCurve, this);
    const engine::Vector2 area = transform()->rectSize();
    // The borders keep the whole bubble inside: an area 1000 wide with radius 100 gives -400 to
    // 400 for its centre.
    leftBorder = -area.x / 2 + bubbleRadius;
    rightBorder = area.x / 2 - bubbleRadius;
    bottomBorder = -area.y / 2 + bubbleRadius;
    topBorder = area.y / 2 - bubbleRadius;
    moveDir = rewards::RandomDirection();
    rewards::OnClick(clickBtn.get(), [this] { Tap(); });
}

void BubblePlane::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the plane that stays.
    if (OnlyRef().get() == this) OnlyRef() = nullptr;
}

// Takes effect only after login, as the configuration is read from the manager then.
void BubblePlane::OnEnable() {
    if (RedEnvelopeManager::IsInstantiated() && RedEnvelopeManager::Instance()->isLoginSuccess) Init();
}

void BubblePlane::Init() {
    if (isInit || OnlyRef().get() != this) return;
    isInit = true;
    countInterval = RedEnvelopeManager::Instance()->redPacketConfig.abroad_BubbleInterval;
}

bool BubblePlane::isShowing() const { return clickBtn && clickBtn->gameObject()->activeSelf(); }

void BubblePlane::Show(bool on) {
    if (!clickBtn) return;
    rewards::SetActive(clickBtn.get(), on);
    if (on) RedPacketSoundManager::Instance().PlaySound(RedPacketSoundManager::redComing, 1);
}

void BubblePlane::Update() {
    if (!clickBtn) return;
    const float dt = engine::Time::deltaTime;
    const int left = RedEnvelopeManager::IsInstantiated() ? RedEnvelopeManager::Instance()->GcLogin.surplusBubbleCount : 0;
    // An interval of 0 turns the bubble off. The timer stands still while a bubble shows or none
    // are left, and keeps what it has counted.
    if (countInterval != 0 && left > 0 && !isShowing()) {
        timer += dt;
        if (timer > countInterval) {
            timer = 0;
            // In an area smaller than the bubble the borders cross, say 50 and -50; max then makes
            // the range a single point instead of an inverted one.
            clickBtn->transform()->anchoredPosition = {engine::Random::Range(leftBorder, std::max(leftBorder, rightBorder)),
                                                       engine::Random::Range(bottomBorder, std::max(bottomBorder, topBorder))};
            Show(true);
        }
    }
    engine::Vector2 p = clickBtn->transform()->anchoredPosition;
    rewards::Drift(p, moveDir, {leftBorder, bottomBorder}, {rightBorder, topBorder}, moveSpeed, dt);
    clickBtn->transform()->anchoredPosition = p;
}

void BubblePlane::Tap() {
    // One request at a time: further taps are ignored until the reply or the error action clears
    // the flag.
    if (isSendMsg) return;
    RedEnvelopeManager::TrackPlayerEvent("clickBubblePlane");
    isSendMsg = true;
    // The plane may be destroyed before the answer comes, so the callbacks hold a Ref and check
    // it.
    engine::Ref<BubblePlane> self = this;
    vesk::CGBubble()
        .SendMessage(5000)
        .AddMessageEvent([self](vesk::GCBase* reply) {
            if (self) self->BubbleHandle(reply);
        })
        .AddErrorAction([self] {
            if (self) self->isSendMsg = false;
        });
}

void BubblePlane::BubbleHandle(vesk::GCBase* reply) {
    // Cleared before the type check, so that an unexpected reply doesn't block later taps.
    isSendMsg = false;
    auto* bubble = dynamic_cast<vesk::GCBubble*>(reply);
    if (!bubble) return;
    // The corrections go into a copy; the reply object stays as it was received.
    vesk::GCBubble checked = *bubble;
    if (checked.gold < 0) {
        engine::Log::Error(engine::Concat("GCBubble: gold ", checked.gold, " counts as 0"));
        checked.gold = 0;
    }
    if (checked.surplusBubbleCount < 0) {
        engine::Log::Error(engine::Concat("GCBubble: surplusBubbleCount ", checked.surplusBubbleCount, " counts as 0"));
        checked.surplusBubbleCount = 0;
    }
    gcBubble = checked;
    Show(false);
    if (RedEnvelopeManager::IsInstantiated())
        RedEnvelopeManager::Instance()->GcLogin.surplusBubbleCount = checked.surplusBubbleCount;
    vesk::uiframework::GameUIManager::GetInstance()->OpenUI<ReceiveGoldWindow>(
        std::make_shared<ReceiveGoldParam>(checked.gold));
}
