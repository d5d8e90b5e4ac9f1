/*
 * Registers the component with the engine; its methods are defined inline in the class.
 */
#include "game/rewards/Abroad2RedMoveManager.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Abroad2RedMoveManager);
