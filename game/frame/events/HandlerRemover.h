// The handle Subscribe returns: Release() removes every registration of the
// handler from the register it came from. Safe after the register is gone.
#pragma once
#include <memory>

#include "game/frame/events/FEventRegisterBase.h"
#include "game/frame/events/IRelease.h"

namespace vesk::uiframework {

class HandlerRemover final : public IRelease {
public:
    HandlerRemover(FEventRegisterBase* source, std::shared_ptr<const detail::HandlerCell> value);
    void Release() override;

private:
    std::weak_ptr<FEventRegisterBase*> _soruce;
    std::shared_ptr<const detail::HandlerCell> _value;
};

}  // namespace vesk::uiframework
