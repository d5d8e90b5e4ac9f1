// The one implementation under every singleton base of the frame: where the
// instance is kept, how its first access is guarded and how long it lives.
// Each base (Singleton.h, SingleInstance.h, VeskSingleton.h, Manager.h,
// VeskGamesSingleton.h, SingletonComponent.h, VeskSingletonComponent.h,
// MonoSingleton.h, KivoGlobalObject.h) only picks a guard and a lifetime and
// says how it finds or makes its instance.
//
// New code derives from one of two bases:
//   - a manager that is a scene component (most of them):
//     VeskGames::Singleton::SingletonComponent<T>, main thread only;
//   - a plain object: VeskGames::Singleton::Singleton<T>, safe from any
//     thread, its Init() run before anyone sees the instance.
// The other bases keep the behaviour of the classes written against them;
// take one only for that behaviour.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Ref.h"

namespace frame {

// How a first access is guarded against another thread.
enum class Guard {
    None,           // main thread only, or a lost second instance is acceptable
    EveryAccess,    // the lock is taken on every access
    DoubleChecked,  // the lock is taken only while there is no instance
};

// How long the instance lives.
enum class Keep {
    // A plain object, never deleted: a dropped instance may still be in use
    // by whoever read it earlier, so every one lives to the end of the process.
    Process,
    // A scene component, held weakly: it goes with its object, and the next
    // access finds or makes another.
    SceneObject,
};

namespace detail {

template <class T>
T* Retain(T* made) {
    static std::mutex* lock = new std::mutex();
    static auto* kept = new std::vector<std::unique_ptr<T>>();
    std::lock_guard guard(*lock);
    kept->emplace_back(made);
    return made;
}

template <class T, Keep K>
struct Slot;

template <class T>
struct Slot<T, Keep::Process> {
    // Atomic so that an unguarded race is a lost instance, not undefined behaviour.
    std::atomic<T*> instance{nullptr};
    T* Load() const { return instance.load(std::memory_order_acquire); }
    void Store(T* t) { instance.store(t, std::memory_order_release); }
};

template <class T>
struct Slot<T, Keep::SceneObject> {
    engine::Ref<T> instance;
    T* Load() const { return instance.get(); }
    void Store(T* t) { instance = t; }
};

}  // namespace detail

// The state of one base for one type: `Base` keeps apart the instances two
// bases hold for the same T.
template <class T, class Base, Guard G, Keep K>
class SingletonCore {
    static_assert(G != Guard::DoubleChecked || K == Keep::Process,
                  "a scene reference is read on the main thread only");

public:
    // The instance, made by `make` (a T*, null when it could not) when there
    // is none. A null result is not kept: the next access tries again.
    template <class Make>
    static T* Get(Make&& make) {
        if constexpr (G == Guard::None) {
            return GetUnguarded(make);
        } else {
            if constexpr (G == Guard::DoubleChecked) {
                if (T* p = slot_.Load()) return p;
            }
            std::lock_guard lock(mutex_);
            return GetUnguarded(make);
        }
    }

    // The instance if there is one; never makes one.
    static T* Current() {
        if constexpr (G == Guard::EveryAccess) {
            std::lock_guard lock(mutex_);
            return slot_.Load();
        } else {
            return slot_.Load();
        }
    }

    // Takes `t` as the instance (a component the scene made).
    static void Set(T* t) {
        static_assert(K == Keep::SceneObject, "a plain instance is made by Get only");
        slot_.Store(t);
    }

    // Forgets the instance: the next Get makes a fresh one.
    static void Drop() {
        if constexpr (G == Guard::None) {
            slot_.Store(nullptr);
        } else {
            std::lock_guard lock(mutex_);
            slot_.Store(nullptr);
        }
    }

private:
    template <class Make>
    static T* GetUnguarded(Make& make) {
        if (T* p = slot_.Load()) return p;
        T* made = make();
        if constexpr (K == Keep::Process) {
            if (made) made = detail::Retain(made);
        }
        slot_.Store(made);
        return made;
    }

    static inline detail::Slot<T, K> slot_;
    static inline std::mutex mutex_;
};

}  // namespace frame
