// vesk::uiframework::MonoSingleton<T>: component singleton of the reward
// screens' framework. GetInstance() finds the component or makes one under
// the "UIFramework" holder object; a duplicate destroys its whole object at
// the end of the frame, after running Init() once.
//
//   class GameUIManager : public vesk::uiframework::MonoSingleton<GameUIManager> {
//   protected:
//       void Init() override;
//   };
//
// Main thread only.
#pragma once
#include "engine/GameObject.h"
#include "game/frame/SingletonCore.h"
#include "game/frame/TypeName.h"

namespace vesk::uiframework {

template <class T>
class MonoSingleton : public engine::Component {
    using Core = frame::SingletonCore<T, MonoSingleton, frame::Guard::None, frame::Keep::SceneObject>;

public:
    static T* GetInstance() {
        return Core::Get([]() -> T* {
            if (T* found = engine::FindObjectOfType<T>()) return found;
            engine::GameObject* go = engine::GameObject::Create(frame::ShortTypeName(typeid(T)));
            T* made = go->AddComponent<T>();
            engine::GameObject* holder = engine::GameObject::Find("UIFramework");
            if (!holder) {
                holder = engine::GameObject::Create("UIFramework");
                engine::DontDestroyOnLoad(holder);
            }
            go->transform()->SetParent(holder->transform());
            return made;
        });
    }

    static void DestroyInstance() {
        if (T* current = Core::Current()) engine::Destroy(current->gameObject());
        Core::Drop();
    }

    void Awake() final {
        T* current = Core::Current();
        if (current && current->gameObject() != gameObject()) {
            // Deferred even in editing mode: destroying now would free this
            // component while its Awake still runs.
            engine::Destroy(gameObject());
        } else if (!current) {
            Core::Set(gameObject()->template GetComponent<T>());
        }
        engine::DontDestroyOnLoad(gameObject());
        Init();
    }

    void OnDestroy() override {}

protected:
    virtual void Init() {}
};

}  // namespace vesk::uiframework
