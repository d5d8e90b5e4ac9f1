/*
 * Registers the board view as a component, together with its gameBox field.
 */
#include "game/puzzle/board/GamePanel.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GamePanel, gameBox);
