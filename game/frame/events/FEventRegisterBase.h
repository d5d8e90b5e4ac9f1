// The handler list every event register shares, whatever its arity. The list
// is an immutable value: adding or removing stores a new list, so a broadcast
// walks the list it began with while handlers subscribe or unsubscribe.
// Main thread only.
#pragma once
#include <memory>
#include <vector>

#include "game/frame/events/FEventHandler.h"

namespace vesk::uiframework {

class HandlerRemover;

class FEventRegisterBase {
public:
    FEventRegisterBase();
    virtual ~FEventRegisterBase();
    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;

    // Registrations whose receiver still lives (duplicates counted).
    int HandlerCount() const;

protected:
    using HandlerList = std::vector<std::shared_ptr<const detail::HandlerCell>>;

    void _AddEventHandler(std::shared_ptr<const detail::HandlerCell> cb);
    // Removes every registration equal to `cb`.
    void _RemoveEventHandler(const detail::HandlerCell& cb);

    // Null when nobody listens.
    std::shared_ptr<const HandlerList> _delegate;

private:
    friend class HandlerRemover;
    // Lets a handle outlive its register without touching it.
    std::shared_ptr<FEventRegisterBase*> self_;
};

}  // namespace vesk::uiframework
