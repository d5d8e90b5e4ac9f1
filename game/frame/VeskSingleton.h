// vesk::Singleton<T>: plain-object singleton built once, thread-safely, the
// first time the class is reached; Instance() only returns it.
//
//   class VeskReYunTracker : public vesk::Singleton<VeskReYunTracker> { ... };
//   VeskReYunTracker::Instance()->...
#pragma once

namespace vesk {

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        // Built at first use; C++ has no earlier class-initialisation point
        // that would be safe before main (engine paths are not set then).
        static T* const _instance = new T();
        return _instance;
    }

protected:
    Singleton() = default;
};

}  // namespace vesk
