// VeskGames::Singleton::Singleton<T>: plain-object singleton, safe from any
// thread (double-checked under its lock). Init() runs once on the new
// instance before anyone else sees it; Depose() makes the next Instance()
// build a fresh one.
//
//   class Foo : public VeskGames::Singleton::Singleton<Foo> {
//   protected:
//       void Init() override;
//   };
//   Foo::Instance()->...
#pragma once
#include "game/frame/SingletonCore.h"

namespace VeskGames::Singleton {

template <class T>
class Singleton {
    using Core = frame::SingletonCore<T, Singleton, frame::Guard::DoubleChecked, frame::Keep::Process>;

public:
    virtual ~Singleton() = default;

    static T* Instance() {
        return Core::Get([] {
            T* made = new T();
            // A base constructor cannot reach the derived Init(); it runs
            // here instead, still before the instance is published.
            static_cast<Singleton*>(made)->Init();
            return made;
        });
    }

    static void Depose() { Core::Drop(); }

protected:
    Singleton() = default;
    virtual void Init() {}
};

}  // namespace VeskGames::Singleton
