// The domestic gold fly-in, in its first form: the end action runs at once,
// as it does whenever there is no gold panel to fly to. The flight itself
// (icons along curves onto the panel's button) replaces this.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/frame/SingletonComponent.h"

enum class RedPacketMoveType { Gold = 0 };

class RedPacketRedMoveManager : public VeskGames::Singleton::SingletonComponent<RedPacketRedMoveManager> {
public:
    engine::ui::SpritePtr Gold;
    engine::Ref<engine::Transform> endPos;  // the target panel's button
    engine::Vector3 startPos{};             // where the icons appear (world)
    std::function<void()> endAcion;

    // Gold from `start` to the last gold panel.
    void AddGold(engine::Vector3 start, const std::function<void()>& endAction);
    // Sets the three values and flies.
    void Move(engine::Vector3 start, engine::Transform* end, std::function<void()> endAction, RedPacketMoveType type);
    // Flies with the values already set.
    void Move();
};
