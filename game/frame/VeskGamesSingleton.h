// VeskGames::Singleton::Singleton<T>: plain-object singleton, safe from any
// thread (double-checked under `_objLock`). Init() runs once on the new
// instance before anyone else sees it; Depose() makes the next Instance()
// build a fresh one.
//
//   class Foo : public VeskGames::Singleton::Singleton<Foo> {
//   protected:
//       void Init() override;
//   };
//   Foo::Instance()->...
#pragma once
#include <atomic>
#include <mutex>

#include "game/frame/detail/Retained.h"

namespace VeskGames::Singleton {

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        T* p = _instance.load(std::memory_order_acquire);
        if (!p) {
            std::lock_guard lock(_objLock);
            p = _instance.load(std::memory_order_relaxed);
            if (!p) {
                p = frame::detail::Retain(new T());
                // A base constructor cannot reach the derived Init(); it runs
                // here instead, still before the instance is published.
                static_cast<Singleton*>(p)->Init();
                _instance.store(p, std::memory_order_release);
            }
        }
        return p;
    }

    static void Depose() { _instance.store(nullptr, std::memory_order_release); }

protected:
    Singleton() = default;
    virtual void Init() {}

    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _objLock;
};

}  // namespace VeskGames::Singleton
