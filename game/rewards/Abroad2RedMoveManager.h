// The overseas fly-in: gold icons to the last gold panel, the country's
// money icons to the last money panel, from `startPosition` (set by the
// caller: the claim button, the card, the gift window's button), five at a
// time (detail/FlyIn.h). With no such panel the end action runs at once.
// Made from the template "Abroad2RedMoveManager" (its `Gold` sprite) and
// kept across scenes. The panels live in the overseas layer above, which
// hands in how to reach them (`links`).
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/frame/SingletonComponent.h"
#include "game/rewards/detail/FlyIn.h"

enum class AbroadMoveType : int { Money = 0, Gold = 1 };

class Abroad2RedMoveManager : public VeskGames::Singleton::SingletonComponent<Abroad2RedMoveManager> {
public:
    // The template's instance (a bare one when the template is missing).
    static Abroad2RedMoveManager* Instance();

    struct Links {
        // The button of the last panel of that kind, or null.
        std::function<engine::Transform*(AbroadMoveType)> target;
        // The icon of the player's country's money.
        std::function<engine::ui::SpritePtr()> money;
        // After each icon lands ("getReward").
        std::function<void()> landed;
    };
    static inline Links links;

    engine::ui::SpritePtr Gold;
    engine::Ref<engine::Transform> endPos;
    engine::Vector3 startPos{};
    std::function<void()> endAcion;
    flyin::Throbs scale;
    engine::Vector3 startPosition{};

    void AddGold(const std::function<void()>& endAction);
    void AddMoney(const std::function<void()>& endAction);
    // Sets the three values and flies them.
    void Move(engine::Vector3 startPos, engine::Transform* endPos, std::function<void()> endAction, AbroadMoveType type);
    // Flies the values already set.
    void Move(AbroadMoveType type);
};
