// What a reward window is opened with. A window that needs opening data
// declares a subclass and a constructor taking WindowParam, and reads it
// back with WindowBase::OpenParam<TheSubclass>().
#pragma once
#include <memory>

namespace vesk::uiframework {

class UIOpenWindowParameterBase {
public:
    virtual ~UIOpenWindowParameterBase() = default;
};

using WindowParam = std::shared_ptr<UIOpenWindowParameterBase>;

}  // namespace vesk::uiframework
