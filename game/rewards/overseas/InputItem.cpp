/*
 * Registers the input row as a component with its two references.
 */
#include "game/rewards/overseas/InputItem.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(InputItem, field, code);
