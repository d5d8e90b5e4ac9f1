#include "game/rewards/overseas/Abroad2Manager.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Abroad2Manager);
