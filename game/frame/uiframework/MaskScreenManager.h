// The dark background under a reward window whose view asks for one: a copy
// of the template "UIAutoMask" put first in the window's view, so it draws
// behind the content and a click on it reaches only the window's mask
// action.
#pragma once
#include "engine/Template.h"

namespace vesk::uiframework {

class WindowBase;

class MaskScreenManager {
public:
    static constexpr const char* kMaskName = "UIAutoMask_Created by Mask ScreenManager";

    engine::TemplatePtr goAutoMask;  // loaded on first use

    static MaskScreenManager* GetInstance();
    void Show(WindowBase* screen, float alpha);
};

}  // namespace vesk::uiframework
