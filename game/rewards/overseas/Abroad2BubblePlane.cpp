#include "game/rewards/overseas/Abroad2BubblePlane.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/rewards/BubbleDrift.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Ui.h"
#include "game/rewards/RedPacketSoundManager.h"

ENGINE_REGISTER_COMPONENT(Abroad2BubblePlane, mainBtn, moveBox, scaleCurve, scaleDuration, scaleSize, bubbleRadius,
                          moveSpeed);

void Abroad2BubblePlane::Awake() {
    if (only_ && only_.get() != this) {
        engine::Destroy(this);
        return;
    }
    only_ = this;
    if (mainBtn) mainBtn->gameObject()->SetActive(false);  // hidden from the start
}

void Abroad2BubblePlane::OnDestroy() {
    if (only_.get() == this) only_ = nullptr;
}

void Abroad2BubblePlane::Start() {
    if (only_.get() != this || !mainBtn) return;
    rewards::StartBubblePulse(mainBtn->transform(), scaleSize, scaleDuration, scaleCurve, this);
    const engine::Vector2 area = moveBox ? moveBox->rectSize() : engine::Vector2{};
    borderMin = {-area.x / 2 + bubbleRadius, -area.y / 2 + bubbleRadius};
    borderMax = {area.x / 2 - bubbleRadius, area.y / 2 - bubbleRadius};
    moveDir = rewards::RandomDirection();
    abroad2::OnClick(mainBtn.get(), [this] { Tap(); });
    Show(false);
}

void Abroad2BubblePlane::OnEnable() {
    if (Abroad2Manager::IsInstantiated() && Abroad2Manager::Instance()->isLoginSuccess) Init();
}

void Abroad2BubblePlane::Init() {
    if (isInit) return;
    isInit = true;
    const auto& config = Abroad2Manager::Instance()->redPacketConfig;
    countInterval = config ? config->abroad_BubbleInterval : vesk::RedPacketConfig{}.abroad_BubbleInterval;
}

bool Abroad2BubblePlane::isShowing() const { return mainBtn && mainBtn->gameObject()->activeSelf(); }

void Abroad2BubblePlane::Show(bool on) {
    if (!mainBtn) return;
    abroad2::SetActive(mainBtn.get(), on);
    // Its coming is heard, as the wheel's and the rewards' are.
    if (on) RedPacketSoundManager::Instance().PlaySound(RedPacketSoundManager::redComing, 1);
}

void Abroad2BubblePlane::Update() {
    if (!mainBtn) return;
    const float dt = engine::Time::deltaTime;
    if (countInterval != 0 && !isShowing() &&
        !vesk::uiframework::GameUIManager::GetInstance()->GetUI<Abroad2BubbleWindow>()) {
        timer += dt;
        if (timer > countInterval) {
            timer = 0;
            Show(true);
        }
    }
    engine::Transform* t = mainBtn->transform();
    engine::Vector2 p = t->anchoredPosition;
    rewards::Drift(p, moveDir, borderMin, borderMax, moveSpeed, dt);
    t->anchoredPosition = p;
}

void Abroad2BubblePlane::Tap() {
    // Hidden only once the page is on its way: a request dropped (another
    // page was asked for within 3 s) leaves the bubble to be tapped again.
    if (Abroad2Manager::Instance()->SendInitModelMsg(int(modelType::BubbleModel))) Show(false);
}
