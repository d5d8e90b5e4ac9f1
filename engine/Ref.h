// Weak reference to a scene object: reads as null once the object is
// destroyed. Everything that runs later (routines, tweens, delayed calls,
// handlers) keeps targets as Ref, never as raw pointers.
#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* object) {
        if (object) {
            handle_ = static_cast<const Object*>(object)->handle();
            ptr_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle_), ptr_(other.ptr_) {}

    T* get() const { return handle_ && handle_->object ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a destroyed or empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // True when the reference was set to an object (alive or not).
    bool assigned() const { return handle_ != nullptr; }
    void reset() { handle_.reset(); ptr_ = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Handle> handle_;
    T* ptr_ = nullptr;  // kept apart so multiple inheritance casts stay right
};

// True while the object behind a handle lives.
inline bool Alive(const std::weak_ptr<detail::Handle>& h) {
    auto p = h.lock();
    return p && p->object;
}

}  // namespace engine
