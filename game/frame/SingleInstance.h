// SingleInstance<T>: plain-object singleton that takes its lock on every
// access; Release() makes the next access build a fresh instance.
//
//   class Localization : public SingleInstance<Localization> { ... };
//   Localization::Instance()->...
#pragma once
#include <mutex>

#include "game/frame/detail/Retained.h"

template <class T>
class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    static T* Instance() { return GetInstance(); }

    static T* GetInstance() {
        std::lock_guard lock(m_lockObj);
        if (!m_Instance) m_Instance = frame::detail::Retain(new T());
        return m_Instance;
    }

    static void Release() {
        std::lock_guard lock(m_lockObj);
        m_Instance = nullptr;
    }

protected:
    static inline T* m_Instance = nullptr;
    static inline std::mutex m_lockObj;
};
