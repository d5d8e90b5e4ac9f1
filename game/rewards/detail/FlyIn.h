// One fly-in as both reward managers run it: `icons` icons named
// `iconName`, 0.1 s apart, each made a sibling of the target at the start
// point and flown in 1.5 s along a 10-point Bézier path (control point
// (k, 0, 0), k drawn from -2 to 1) while it shrinks to half its size; each
// landing throbs the target unless its throb still plays, removes the icon
// and runs `landed`. 1.5 s after the last launch (or once the target is
// gone) the end action runs. A flight keeps its own start, target and end
// action, so flights may overlap; they share the throbs of their manager.
#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace flyin {

constexpr float kFlightTime = 1.5f;
constexpr float kLaunchGap = 0.1f;
constexpr int kPathPoints = 10;

struct Flight {
    engine::Ref<engine::Transform> target;
    engine::Vector3 start;
    std::function<void()> endAction;
    engine::ui::SpritePtr sprite;
    const char* iconName = "Gold";
    int icons = 5;
    std::function<void()> landed;  // after each landing
};

// The targets' throbs of one manager: a landing starts none while its
// target's throb plays.
class Throbs {
public:
    Throbs() { running_.reserve(4); }
    // Scales `target` to 1.1 in 0.025 s and back (linear), unless its throb
    // still plays.
    void Throb(engine::Transform* target);
    bool Playing(const engine::Transform* target) const;

private:
    struct Running {
        engine::Ref<engine::Transform> target;
        engine::Tween tween;
    };
    std::vector<Running> running_;
};

// Starts `flight` as a routine of `owner` (its tweens end with the owner
// too; `throbs` belongs to the owner). Without a target the end action
// runs at once.
void Start(engine::Component* owner, Flight flight, Throbs& throbs);

}  // namespace flyin
