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
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Template.h"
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
public:
    static T* GetInstance() {
        if (s_instance) return s_instance.get();
        std::string name = frame::ShortTypeName(typeid(T));
        engine::TemplatePtr t = engine::Resources::LoadTemplate(name);
        if (t && detail::TemplateRootCarries(t, typeid(T))) {
            engine::GameObject* copy = engine::Instantiate(t, detail::GameManagersHolder()->transform());
            s_instance = copy ? copy->GetComponent<T>() : nullptr;
            if (s_instance) return s_instance.get();
        }
        detail::LogMissingManagerTemplate(name);
        return s_instance.get();
    }

protected:
    static inline engine::Ref<T> s_instance;
};

}  // namespace vesk
