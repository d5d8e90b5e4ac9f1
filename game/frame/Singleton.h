// Singleton<T> (global namespace): plain-object singleton built on first
// access without a lock. Two threads racing on the first access may each
// build one (both stay valid); reach it from one thread, or build it early.
//
//   class Localization : public Singleton<Localization> { ... };
//   Localization::instance()->...
#pragma once
#include <atomic>

#include "game/frame/detail/Retained.h"

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* instance() {
        T* p = _instance.load(std::memory_order_acquire);
        if (!p) {
            p = frame::detail::Retain(new T());
            _instance.store(p, std::memory_order_release);
        }
        return p;
    }

protected:
    // Atomic only so that the race above is a lost instance, not undefined behaviour.
    static inline std::atomic<T*> _instance{nullptr};
};
