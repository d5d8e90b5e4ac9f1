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
#include "engine/Ref.h"
#include "game/frame/TypeName.h"

namespace vesk::uiframework {

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* GetInstance() {
        if (!instance) instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject* go = engine::GameObject::Create(frame::ShortTypeName(typeid(T)));
            instance = go->AddComponent<T>();
            engine::GameObject* holder = engine::GameObject::Find("UIFramework");
            if (!holder) {
                holder = engine::GameObject::Create("UIFramework");
                engine::DontDestroyOnLoad(holder);
            }
            go->transform()->SetParent(holder->transform());
        }
        return instance.get();
    }

    static void DestroyInstance() {
        if (instance) engine::Destroy(instance->gameObject());
        instance = nullptr;
    }

    void Awake() final {
        if (instance && instance->gameObject() != gameObject()) {
            // Deferred even in editing mode: destroying now would free this
            // component while its Awake still runs.
            engine::Destroy(gameObject());
        } else if (!instance) {
            instance = gameObject()->template GetComponent<T>();
        }
        engine::DontDestroyOnLoad(gameObject());
        Init();
    }

    void OnDestroy() override {}

protected:
    virtual void Init() {}

    static inline engine::Ref<T> instance;
};

}  // namespace vesk::uiframework
