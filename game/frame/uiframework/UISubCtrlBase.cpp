/*
 * Registers the sub-view component by name; it adds no behaviour.
 */
#include "game/frame/uiframework/UISubCtrlBase.h"

#include "engine/ComponentRegistry.h"

namespace vesk::uiframework {

ENGINE_REGISTER_COMPONENT_AS("vesk.uiframework.UISubCtrlBase", UISubCtrlBase);

}  // namespace vesk::uiframework
