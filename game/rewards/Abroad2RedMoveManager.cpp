/*
 * Turns a reward into a flight of icons. AddGold and AddMoney look up the target through links,
 * the longer Move stores start, target and end action in the fields, and the shorter one builds a
 * flyin::Flight from them. Calling the shorter Move directly therefore reuses whatever was set
 * last.
 */
#include "game/rewards/Abroad2RedMoveManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "game/rewards/FromTemplate.h"

ENGINE_REGISTER_COMPONENT(Abroad2RedMoveManager, Gold);

namespace {
// The links are static and outlive any instance, so an engine reset has to clear them or callbacks
// from the previous run would remain.
const bool resetHook = engine::Engine::AddResetHook([] { Abroad2RedMoveManager::links = {}; });
}

Abroad2RedMoveManager* Abroad2RedMoveManager::Instance() {
    return rewards::FromTemplate<Abroad2RedMoveManager>("Abroad2RedMoveManager");
}

void Abroad2RedMoveManager::AddGold(const std::function<void()>& endAction) {
    // Calling an empty std::function throws, so an uninstalled link gives a null target instead.
    Move(startPosition, links.target ? links.target(AbroadMoveType::Gold) : nullptr, endAction, AbroadMoveType::Gold);
}

void Abroad2RedMoveManager::AddMoney(const std::function<void()>& endAction) {
    Move(startPosition, links.target ? links.target(AbroadMoveType::Money) : nullptr, endAction, AbroadMoveType::Money);
}

void Abroad2RedMoveManager::Move(engine::Vector3 start, engine::Transform* end, std::function<void()> endAction,
                                 AbroadMoveType type) {
    startPos = start;
    endPos = end;
    endAcion = std::move(endAction);
    Move(type);
}

void Abroad2RedMoveManager::Move(AbroadMoveType type) {
    // The flight takes its own copies: a later flight may set these anew.
    flyin::Flight f;
    f.target = endPos;
    f.start = startPos;
    f.endAction = endAcion;
    f.icons = 5;
    if (type == AbroadMoveType::Money) {
        f.iconName = "Money";
        f.sprite = links.money ? links.money() : nullptr;
    } else {
        // Any type other than Money flies as gold, with the sprite from the component itself and
        // not from a link.
        f.iconName = "Gold";
        f.sprite = Gold;
    }
    f.landed = links.landed;
    flyin::Start(this, std::move(f), scale);
}
