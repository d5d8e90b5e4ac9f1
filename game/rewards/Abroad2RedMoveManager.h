// The overseas gold and cash fly-in, in its first form: there is no coin or
// money panel to fly to yet, so the end action runs at once (as it does
// whenever no panel exists).
#pragma once

#include <functional>

#include "engine/Math.h"
#include "game/frame/SingletonComponent.h"

class Abroad2RedMoveManager : public VeskGames::Singleton::SingletonComponent<Abroad2RedMoveManager> {
public:
    engine::Vector3 startPosition{};

    void AddGold(const std::function<void()>& endAction) {
        if (endAction) endAction();
    }
    void AddMoney(const std::function<void()>& endAction) {
        if (endAction) endAction();
    }
};
