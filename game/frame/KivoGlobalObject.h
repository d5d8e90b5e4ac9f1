// vesk::KivoGlobalObject<T>: a manager built from the stored template named
// after its type (resources "<ShortName>.prefab"), placed under the
// "GameManagers" holder. A missing template is logged and retried on every
// call.
//
//   class LanguageLocalizationManager : public vesk::KivoGlobalObject<LanguageLocalizationManager> {};
//   (register it with ENGINE_REGISTER_COMPONENT so the template can carry it)
//
// Main thread only.
#pragma once
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/frame/SingletonCore.h"
#include "game/frame/TypeName.h"

namespace vesk {

namespace detail {
// Whether the template's root node carries a component of exactly `type`.
bool TemplateRootCarries(const engine::TemplatePtr& t, const std::type_info& type);
// The "GameManagers" holder, made (and kept over scene loads) when absent.
engine::GameObject* GameManagersHolder();
void LogMissingManagerTemplate(const std::string& typeName);
}  // namespace detail

template <class T>
class KivoGlobalObject : public engine::Component {
    using Core = frame::SingletonCore<T, KivoGlobalObject, frame::Guard::None, frame::Keep::SceneObject>;

public:
    static T* GetInstance() {
        return Core::Get([]() -> T* {
            std::string name = frame::ShortTypeName(typeid(T));
            engine::TemplatePtr t = engine::Resources::LoadTemplate(name);
            if (t && detail::TemplateRootCarries(t, typeid(T))) {
                engine::GameObject* copy = engine::Instantiate(t, detail::GameManagersHolder()->transform());
                if (T* made = copy ? copy->GetComponent<T>() : nullptr) return made;
            }
            detail::LogMissingManagerTemplate(name);
            return nullptr;
        });
    }
};

}  // namespace vesk
