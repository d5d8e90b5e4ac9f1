// vesk::SingletonComponent<T>: a component singleton that refuses to make a
// new instance once its component was destroyed (taken as application
// shut-down) until a component of the type is created again.
//
//   class Foo : public vesk::SingletonComponent<Foo> { ... };   Foo::Instance()
//
// Derived classes that override Awake or OnDestroy call the base's. The lock
// only serialises the lookup; the scene calls are main-thread only.
#pragma once
#include <mutex>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/frame/TypeName.h"

namespace vesk {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + frame::FullTypeName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance) {
            _instance = engine::FindObjectOfType<T>();
            if (engine::FindObjectsOfType<T>().size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return _instance.get();
            }
            if (!_instance) {
                engine::GameObject* go = engine::GameObject::Create();
                _instance = go->AddComponent<T>();
                go->name = "(singleton) " + frame::FullTypeName(typeid(T));
                // Editing mode has no hidden objects here; such an object is simply not kept.
                if (engine::Application::isPlaying) engine::DontDestroyOnLoad(go);
            }
        }
        return _instance.get();
    }

    void Awake() override { applicationIsQuitting = false; }
    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace vesk
