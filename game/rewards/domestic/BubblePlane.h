// The floating bubble of the domestic overlay: hidden at first, it shows
// every abroad_BubbleInterval seconds while the player has bubbles left
// today (the login's surplusBubbleCount), pulses and drifts through its
// area. A tap claims it ("bubble/receive"), whose reply opens
// ReceiveGoldWindow. The first one made stays; later ones remove
// themselves.
#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "game/net/messages/GCBubble.h"

class BubblePlane : public engine::Component {
public:
    engine::Ref<engine::ui::Button> clickBtn;
    engine::AnimationCurve scaleCurve;
    float scaleDuration = 0.65f;
    float scaleSize = 0.1f;
    float bubbleRadius = 50;
    float moveSpeed = 100;
    engine::Vector2 moveDir{1, 0};
    float leftBorder = 0, rightBorder = 0, bottomBorder = 0, topBorder = 0;
    float timer = 0;
    float countInterval = 0;
    bool isSendMsg = false;
    bool isInit = false;
    std::optional<vesk::GCBubble> gcBubble;

    static BubblePlane* Only();

    // Takes the interval from the configuration, once.
    void Init();
    bool isShowing() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Tap();
    void BubbleHandle(vesk::GCBase* reply);
    void Show(bool on);
};
