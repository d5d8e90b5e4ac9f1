/*
 * Defers callbacks by running them from routines on a singleton component. The static starters
 * fetch the instance and hand it a routine, which waits and then checks the callback and its
 * owner.
 */
#include "game/frame/DelayToInvoke.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DelayToInvoke);

namespace {
// An owner that was given and is gone drops the call.
bool OwnerGone(const engine::Ref<engine::Object>& owner) { return owner.assigned() && !owner; }
}  // namespace

void DelayToInvoke::StartDelayToInvokeDo(std::function<void()> _action, float _delaySeconds, engine::Object* owner) {
    // Without an instance the call is dropped silently.
    if (DelayToInvoke* self = Instance())
        self->StartCoroutine(DelayToInvokeDo(std::move(_action), _delaySeconds, owner));
}

void DelayToInvoke::StartDelayToInvokeDoNextFrame(std::function<void()> _action, engine::Object* owner) {
    if (DelayToInvoke* self = Instance()) self->StartCoroutine(DelayToInvokeDoNextFrame(std::move(_action), owner));
}

// Parameters are by value so the routine keeps its own callback and owner reference across the
// wait, after the starter has returned.
engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds,
                                               engine::Ref<engine::Object> owner) {
    co_await engine::WaitForSeconds{delaySeconds};
    // Checked after the wait, since the owner may be destroyed during it.
    if (action && !OwnerGone(owner)) action();
}

engine::Routine DelayToInvoke::DelayToInvokeDoNextFrame(std::function<void()> action,
                                                        engine::Ref<engine::Object> owner) {
    co_await engine::NextFrame{};
    if (action && !OwnerGone(owner)) action();
}
