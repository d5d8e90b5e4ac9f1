/*
 * Runs the icon flights of the reward managers. Start hands the flight to a coroutine of the
 * owner, Fly launches the icons one by one, and each icon's path tween reports its own landing.
 * The end action is timed by the coroutine and not by the landings, so it runs even when the
 * target goes midway.
 */
#include "game/rewards/detail/FlyIn.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "game/rewards/BezierUtils.h"

namespace flyin {

namespace {

void Launch(engine::Component* owner, const Flight& f, Throbs& throbs) {
    engine::Transform* target = f.target.get();
    engine::GameObject* icon = engine::GameObject::Create(f.iconName);
    auto* image = icon->AddComponent<engine::ui::Image>();
    image->sprite = f.sprite;
    image->raycastTarget = false;
    image->SetNativeSize();
    engine::Transform* t = icon->transform();
    // Parented first and positioned after, so that f.start holds as a world position whatever the
    // parent's transform is.
    t->SetParent(target->parent(), false);
    t->localEulerAngles = {};
    t->setPosition(f.start);
    const engine::Vector3 control{float(engine::Random::Range(-2, 2)), 0, 0};
    const std::vector<engine::Vector3> path =
        VeskGames::Utils::BezierUtils::GetBeizerList(f.start, control, target->position(), kPathPoints);
    engine::DOScale(t, 0.5f, kFlightTime).SetLink(owner);
    engine::Ref<engine::GameObject> iconRef = icon;
    engine::Ref<engine::Transform> targetRef = target;
    // The callback holds `throbs` by reference, which is sound only as long as they belong to the
    // owner: the link ends the tween with it. Icon and target are held as Refs, since either may
    // be destroyed during the flight.
    engine::DOPath(t, path, kFlightTime, engine::PathType::Linear)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(owner)
        .OnComplete([iconRef, targetRef, &throbs, landed = f.landed] {
            if (targetRef) throbs.Throb(targetRef.get());
            if (iconRef) engine::Destroy(iconRef.get());
            if (landed) landed();
        });
}

// The flight is taken by value because the coroutine outlives the call that started it.
engine::Routine Fly(engine::Component* owner, Flight f, Throbs* throbs) {
    for (int i = 0; i < f.icons; ++i) {
        co_await engine::WaitForSeconds(kLaunchGap);
        if (!f.target) break;
        Launch(owner, f, *throbs);
    }
    co_await engine::WaitForSeconds(kFlightTime);
    if (f.endAction) f.endAction();
}

}  // namespace

bool Throbs::Playing(const engine::Transform* target) const {
    for (const Running& r : running_)
        if (r.target.get() == target && r.tween.IsActive()) return true;
    return false;
}

void Throbs::Throb(engine::Transform* target) {
    if (!target || Playing(target)) return;
    // Finished throbs and lost targets are dropped before one is added, so the list stays about as
    // long as the throbs playing.
    std::erase_if(running_, [](const Running& r) { return !r.target || !r.tween.IsActive(); });
    engine::Tween tween =
        engine::DOScale(target, 1.1f, 0.025f).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    running_.push_back({target, tween});
}

void Start(engine::Component* owner, Flight flight, Throbs& throbs) {
    if (!flight.target) {
        if (flight.endAction) flight.endAction();
        return;
    }
    owner->StartCoroutine(Fly(owner, std::move(flight), &throbs));
}

}  // namespace flyin
