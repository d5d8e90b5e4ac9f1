// SingleInstance<T>: plain-object singleton that takes its lock on every
// access; Release() makes the next access build a fresh instance.
//
//   class Localization : public SingleInstance<Localization> { ... };
//   Localization::Instance()->...
#pragma once
#include "game/frame/SingletonCore.h"

template <class T>
class SingleInstance {
    using Core = frame::SingletonCore<T, SingleInstance, frame::Guard::EveryAccess, frame::Keep::Process>;

public:
    virtual ~SingleInstance() = default;

    static T* Instance() { return GetInstance(); }

    static T* GetInstance() {
        return Core::Get([] { return new T(); });
    }

    static void Release() { Core::Drop(); }

protected:
    // The instance if one is built; never builds one.
    static T* Built() { return Core::Current(); }
};
