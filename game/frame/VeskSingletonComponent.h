// vesk::SingletonComponent<T>: a component singleton that refuses to make a
// new instance once its component was destroyed (taken as application
// shut-down) until a component of the type is created again.
//
//   class Foo : public vesk::SingletonComponent<Foo> { ... };   Foo::Instance()
//
// Derived classes that override Awake or OnDestroy call the base's. The lock
// (taken on every access) only serialises the lookup; the scene calls are
// main-thread only.
#pragma once
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/frame/SingletonCore.h"
#include "game/frame/TypeName.h"

namespace vesk {

template <class T>
class SingletonComponent : public engine::Component {
    using Core = frame::SingletonCore<T, SingletonComponent, frame::Guard::EveryAccess, frame::Keep::SceneObject>;

public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + frame::FullTypeName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        return Core::Get([]() -> T* {
            T* found = engine::FindObjectOfType<T>();
            if (engine::FindObjectsOfType<T>().size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return found;
            }
            if (found) return found;
            engine::GameObject* go = engine::GameObject::Create();
            T* made = go->AddComponent<T>();
            go->name = "(singleton) " + frame::FullTypeName(typeid(T));
            // Editing mode has no hidden objects here; such an object is simply not kept.
            if (engine::Application::isPlaying) engine::DontDestroyOnLoad(go);
            return made;
        });
    }

    void Awake() override { applicationIsQuitting = false; }
    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    static inline bool applicationIsQuitting = false;
};

}  // namespace vesk
