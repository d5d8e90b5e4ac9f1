#include "game/rewards/domestic/RedPacketImageAutoSize.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(RedPacketImageAutoSize, ImageAutoSize);
