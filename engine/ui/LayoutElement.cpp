/*
 * Makes the ignore flag, sizes and priority of LayoutElement known to the component registry.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ComponentRegistry.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(LayoutElement, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
                          flexibleWidth, flexibleHeight, layoutPriority);

}  // namespace engine::ui
