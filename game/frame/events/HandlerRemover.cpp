/*
 * Holds the handler strongly and the register's self cell weakly; Release locks the cell and
 * removes by equality only if that succeeds.
 */
#include "game/frame/events/HandlerRemover.h"

namespace vesk::uiframework {

HandlerRemover::HandlerRemover(FEventRegisterBase* source, std::shared_ptr<const detail::HandlerCell> value)
    : _soruce(source ? source->self_ : nullptr), _value(std::move(value)) {}

void HandlerRemover::Release() {
    if (!_value) return;
    if (auto source = _soruce.lock()) (*source)->_RemoveEventHandler(*_value);
}

}  // namespace vesk::uiframework
