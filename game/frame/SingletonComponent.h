// Base of the process-wide manager components: `T::Instance()` finds the
// component in the scene or makes one on its own object; a second component
// of the same type removes itself at creation. Managers put their start-up
// work in AwakeValidly(), which only the surviving component runs.
//
//   class GameManager : public VeskGames::Singleton::SingletonComponent<GameManager> {
//   protected:
//       void AwakeValidly() override;
//   };
//
// Main thread only (the scene is). The instance is held weakly: once its
// object is destroyed the next Instance() finds or makes a new one.
#pragma once
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/frame/SingletonCore.h"
#include "game/frame/TypeName.h"

namespace VeskGames::Singleton {

template <class T>
class SingletonComponent : public engine::Component {
    using Core = frame::SingletonCore<T, SingletonComponent, frame::Guard::None, frame::Keep::SceneObject>;

public:
    // CreateInstance: the known instance, else one found in the scene, else
    // a new object named after the type that survives scene loads.
    static T* Instance() {
        return Core::Get([]() -> T* {
            if (T* found = engine::FindObjectOfType<T>()) return found;
            std::string name = frame::ShortTypeName(typeid(T));
            engine::Log::Info(engine::Format("Create singleton object: {0}", name));
            engine::GameObject* go = engine::GameObject::Create(name);
            engine::DontDestroyOnLoad(go);
            T* made = go->AddComponent<T>();
            if (!made) {
                engine::Log::Warning("Can't find singleton object: " + name);
                engine::Log::Error("Can't create singleton object: " + name);
            }
            return made;
        });
    }

    static bool IsInstantiated() { return Core::Current() != nullptr; }

    // Derived managers use AwakeValidly(): a duplicate must not start up.
    // A manager that must not run the duplicate check at all overrides
    // Awake itself (its instance is then found by the lookup of Instance()).
    void Awake() override {
        if (CheckInstance()) AwakeValidly();
    }

protected:
    virtual void AwakeValidly() {}

    void DontDestroyOnLoad() { engine::DontDestroyOnLoad(gameObject()); }

    bool CheckInstance() {
        if (!Core::Current()) {
            Core::Set(static_cast<T*>(this));
            DontDestroyOnLoad();
            return true;
        }
        if (Instance() == this) return true;
        // The duplicate goes; its object and the object's other components stay.
        engine::Destroy(this);
        return false;
    }
};

}  // namespace VeskGames::Singleton
