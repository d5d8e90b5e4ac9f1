// Singleton<T> (global namespace): plain-object singleton built on first
// access without a lock. Two threads racing on the first access may each
// build one (both stay valid); reach it from one thread, or build it early.
//
//   class Localization : public Singleton<Localization> { ... };
//   Localization::instance()->...
#pragma once
#include "game/frame/SingletonCore.h"

template <class T>
class Singleton {
    using Core = frame::SingletonCore<T, Singleton, frame::Guard::None, frame::Keep::Process>;

public:
    virtual ~Singleton() = default;

    static T* instance() {
        return Core::Get([] { return new T(); });
    }
};
