// Runs an action later, as a routine on the DelayToInvoke component: after a
// number of seconds of scaled game time (a zero delay still waits for the
// next frame) or on the next frame. Pending calls end with the component.
// Pass `owner` to tie a call to the object it acts on: when the owner is
// destroyed first, the action is dropped.
//
//   DelayToInvoke::StartDelayToInvokeDo([this] { Close(); }, 0.5f, this);
//   DelayToInvoke::StartDelayToInvokeDoNextFrame([] { ... });
//
// Main thread only.
#pragma once
#include <functional>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/frame/SingletonComponent.h"

class DelayToInvoke : public VeskGames::Singleton::SingletonComponent<DelayToInvoke> {
public:
    static void StartDelayToInvokeDo(std::function<void()> _action, float _delaySeconds,
                                     engine::Object* owner = nullptr);
    static void StartDelayToInvokeDoNextFrame(std::function<void()> _action, engine::Object* owner = nullptr);

private:
    static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds,
                                           engine::Ref<engine::Object> owner);
    static engine::Routine DelayToInvokeDoNextFrame(std::function<void()> action, engine::Ref<engine::Object> owner);
};
