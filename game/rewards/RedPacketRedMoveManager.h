// The domestic fly-in: five to nine gold icons from `startPos` to the last
// gold panel (detail/FlyIn.h); with no gold panel the end action runs at
// once. Made from the template "RedPacketRedMoveManager" (its `Gold`
// sprite) and kept across scenes. The gold panel lives in the domestic
// layer above, which hands in how to reach it (`goldPanel`).
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/frame/SingletonComponent.h"
#include "game/rewards/detail/FlyIn.h"

enum class RedPacketMoveType : int { Gold = 0 };

class RedPacketRedMoveManager : public VeskGames::Singleton::SingletonComponent<RedPacketRedMoveManager> {
public:
    // The template's instance (a bare one when the template is missing).
    static RedPacketRedMoveManager* Instance();

    // The button of the last created gold panel, or null.
    static inline std::function<engine::Transform*()> goldPanel;

    engine::ui::SpritePtr Gold;
    engine::Ref<engine::Transform> endPos;
    engine::Vector3 startPos{};
    std::function<void()> endAcion;
    flyin::Throbs scale;

    void AddGold(engine::Vector3 startPos, const std::function<void()>& endAction);
    // Sets the three values and flies them.
    void Move(engine::Vector3 startPos, engine::Transform* endPos, std::function<void()> endAction,
              RedPacketMoveType type);
    // Flies the values already set.
    void Move(RedPacketMoveType type);
};
