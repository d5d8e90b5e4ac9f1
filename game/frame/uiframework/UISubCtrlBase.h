// Root component of a part of a window's view that has its own controller
// (a list row, a card): what a SubWindowBase drives.
#pragma once
#include "engine/Component.h"

namespace vesk::uiframework {

class UISubCtrlBase : public engine::Component {};

}  // namespace vesk::uiframework
