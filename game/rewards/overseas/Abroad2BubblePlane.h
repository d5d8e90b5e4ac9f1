// The floating bubble of the overlay: hidden at first, it shows every
// `abroad_BubbleInterval` seconds (once the player is logged in) while the
// bubble window is closed, pulses, and drifts through its area, bouncing
// off the borders. A tap asks for the bubble page, whose reply opens the
// bubble window. One per run: a later one removes itself.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"

class Abroad2BubblePlane : public engine::Component {
public:
    engine::Ref<engine::ui::Button> mainBtn;
    engine::Ref<engine::Transform> moveBox;
    engine::AnimationCurve scaleCurve;
    float scaleDuration = 0.65f;
    float scaleSize = 0.1f;
    float bubbleRadius = 50;
    float moveSpeed = 100;
    engine::Vector2 moveDir{1, 0};
    engine::Vector2 borderMin, borderMax;
    float timer = 0;
    float countInterval = 0;
    bool isInit = false;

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
    void Show(bool on);
    static inline engine::Ref<Abroad2BubblePlane> only_;
};
