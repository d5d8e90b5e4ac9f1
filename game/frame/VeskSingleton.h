// vesk::Singleton<T>: plain-object singleton built once, thread-safely, the
// first time the class is reached; Instance() only returns it.
//
//   class VeskReYunTracker : public vesk::Singleton<VeskReYunTracker> { ... };
//   VeskReYunTracker::Instance()->...
#pragma once
#include "game/frame/SingletonCore.h"

namespace vesk {

template <class T>
class Singleton {
    using Core = frame::SingletonCore<T, Singleton, frame::Guard::DoubleChecked, frame::Keep::Process>;

public:
    virtual ~Singleton() = default;

    // Built at first use: C++ has no earlier class-initialisation point that
    // would be safe before main (engine paths are not set then).
    static T* Instance() {
        return Core::Get([] { return new T(); });
    }

protected:
    Singleton() = default;
};

}  // namespace vesk
