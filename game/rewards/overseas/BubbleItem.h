// One card of the bubble window: its bubble (id, amount, kind, taken), the
// face with the amount and the back. Dealt face up, turned over, gathered
// in the middle and laid out at its shuffled place; then it may be tapped.
// Turning is a squeeze to edge-on and back (the x scale).
#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/net/messages/b/BubbleModel.h"

class BubbleItem : public engine::Component {
public:
    int id = 0;
    double amountNum = 0;
    int status = 0;  // 1: taken
    int type = 0;    // 1 money, 2 gold
    engine::Ref<engine::ui::Button> btn;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::ui::Text> num;
    engine::Ref<engine::Transform> mFront;
    engine::Ref<engine::Transform> mBack;
    float mTime = 0.3f;
    bool isActive = false;  // turning
    bool canClick = false;

    // Fills the card from its bubble and shows the face.
    void Init(const BubbleModel& model);
    // Status only (after a claim).
    void SetStatus(int value);
    // Face, turn over, to `middle` (world), then to `place` (local);
    // `dealt` runs once it may be tapped.
    void Deal(engine::Vector3 middle, engine::Vector2 place, std::function<void()> dealt);
    // Turns face up after a claim's video.
    void TurnUp();
    // Back face down again (a claim that failed).
    void TurnDown();
    void Awake() override;

    std::function<void(BubbleItem*)> onTap;

private:
    void Turn(engine::Transform* away, engine::Transform* up);
};
