/*
 * Sends gold icons flying to the domestic gold panel. AddGold asks the goldPanel hook for the
 * current target, the longer Move stores start, target and end action in the public fields, and
 * the shorter Move packs those fields into a Flight for flyin::Start.
 */
#include "game/rewards/RedPacketRedMoveManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "game/rewards/FromTemplate.h"

ENGINE_REGISTER_COMPONENT(RedPacketRedMoveManager, Gold);

namespace {
// goldPanel is static and outlives an engine reset, so it is cleared here before it can reach into
// the last run's objects.
const bool resetHook = engine::Engine::AddResetHook([] { RedPacketRedMoveManager::goldPanel = nullptr; });
}

RedPacketRedMoveManager* RedPacketRedMoveManager::Instance() {
    return rewards::FromTemplate<RedPacketRedMoveManager>("RedPacketRedMoveManager");
}

void RedPacketRedMoveManager::AddGold(engine::Vector3 start, const std::function<void()>& endAction) {
    Move(start, goldPanel ? goldPanel() : nullptr, endAction, RedPacketMoveType::Gold);
}

void RedPacketRedMoveManager::Move(engine::Vector3 start, engine::Transform* end, std::function<void()> endAction,
                                   RedPacketMoveType type) {
    startPos = start;
    endPos = end;
    endAcion = std::move(endAction);
    Move(type);
}

void RedPacketRedMoveManager::Move(RedPacketMoveType) {
    // The flight takes its own copies: a later flight may set these anew.
    flyin::Flight f;
    f.target = endPos;
    f.start = startPos;
    f.endAction = endAcion;
    // The upper bound is exclusive: 5 to 9 icons.
    f.icons = engine::Random::Range(5, 10);
    f.iconName = "Gold";
    f.sprite = Gold;
    flyin::Start(this, std::move(f), scale);
}
