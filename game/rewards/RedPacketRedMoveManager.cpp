#include "game/rewards/RedPacketRedMoveManager.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(RedPacketRedMoveManager);

void RedPacketRedMoveManager::AddGold(engine::Vector3 start, const std::function<void()>& endAction) {
    Move(start, endPos.get(), endAction, RedPacketMoveType::Gold);
}

void RedPacketRedMoveManager::Move(engine::Vector3 start, engine::Transform* end, std::function<void()> endAction,
                                   RedPacketMoveType) {
    startPos = start;
    endPos = end;
    endAcion = std::move(endAction);
    Move();
}

void RedPacketRedMoveManager::Move() {
    std::function<void()> done = std::move(endAcion);
    endAcion = nullptr;
    if (done) done();
}
