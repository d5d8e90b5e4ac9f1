// A subscription handle: Release() ends the subscription (again: harmless).
#pragma once

namespace vesk::uiframework {

class IRelease {
public:
    virtual ~IRelease() = default;
    virtual void Release() = 0;
};

}  // namespace vesk::uiframework
