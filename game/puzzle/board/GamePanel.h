// The board view: the rectangle tiles and their particles are placed under.
#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/frame/SingletonComponent.h"

class GamePanel : public VeskGames::Singleton::SingletonComponent<GamePanel> {
public:
    engine::Ref<engine::Transform> gameBox;
};
