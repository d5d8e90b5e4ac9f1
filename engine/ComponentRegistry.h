// Components register their type name and serialised fields once, so
// templates and scenes (JSON) can create them by name and fill their fields.
//
//   ENGINE_REGISTER_COMPONENT(Cat, speed, image, particle)
//   ENGINE_REGISTER_COMPONENT_AS("vesk.LocalizedText", vesk::LocalizedText, key)
//   ENGINE_REGISTER_COMPONENT_DERIVED(SettingWindow, UIWindowBase, closeButton)
//
// Field types: anything the record mapping of engine/json reads, by its
// rules (numbers, strings, enums, engine vectors and colours, records,
// vectors and maps of them: a value of the wrong type is logged with the
// resource, node and field and leaves the field as it was; null leaves it
// too), Ref<T> and std::vector<Ref<T>> (paths of nodes in the same
// template; T a component, Transform or GameObject), and TemplatePtr (a
// template resource path).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/MathJson.h"
#include "engine/Ref.h"
#include "engine/detail/ForEach.h"
#include "engine/json/JsonMapping.h"

namespace engine {

class Template;
using TemplatePtr = std::shared_ptr<const Template>;
TemplatePtr LoadTemplateResource(const std::string& path);

// Given to field readers while a template or scene is built.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    // The node at `path` inside the template being built (null if none).
    virtual GameObject* Resolve(const std::string& path) = 0;
    // Runs after the whole tree exists (reference fields).
    void Defer(std::function<void()> f) { deferred_.push_back(std::move(f)); }
    void RunDeferred();
    // Logs a data problem with the resource, node and field it concerns.
    void Warn(const std::string& field, const std::string& message) const;
    // "Prefabs/Cat: Cat (Image)": what Warn puts before the field, the root
    // of the paths the JSON mapping logs. Valid until resource or node change.
    const std::string& Where();

    std::string resource;  // "Prefabs/Cat"
    std::string node;      // node path and component type being read

private:
    std::vector<std::function<void()>> deferred_;
    std::string whereResource_, whereNode_, where_;
};

namespace detail {

template <class T>
T* PickFrom(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}

template <class T>
struct FieldIO {
    static void Read(T& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name) {
        if (j.is_null() && !json::detail::OptionalTraits<T>::value) return;
        json::JsonReader reader(ctx.Where());
        auto scope = reader.Member(name);
        json::Read(j, field, reader);
    }
};

template <class T>
struct FieldIO<Ref<T>> {
    static void Read(Ref<T>& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name) {
        if (j.is_null()) return;
        if (!j.is_string()) {
            ctx.Warn(name, "a reference is a node path string");
            return;
        }
        std::string path = j.get<std::string>();
        std::string where = ctx.node;
        ctx.Defer([&field, &ctx, path, name, where] {
            T* target = PickFrom<T>(ctx.Resolve(path));
            if (!target) {
                BuildContext& c = ctx;
                std::string keep = c.node;
                c.node = where;
                c.Warn(name, "nothing of the wanted type at \"" + path + "\"");
                c.node = keep;
            }
            field = target;
        });
    }
};

template <class T>
struct FieldIO<std::vector<Ref<T>>> {
    static void Read(std::vector<Ref<T>>& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name) {
        if (!j.is_array()) {
            ctx.Warn(name, "a reference list is an array of node paths");
            return;
        }
        field.assign(j.size(), Ref<T>());
        for (size_t i = 0; i < j.size(); ++i) {
            // Element references stay valid: the vector is not resized again.
            FieldIO<Ref<T>>::Read(field[i], j[i], ctx, name + "[" + std::to_string(i) + "]");
        }
    }
};

template <>
struct FieldIO<TemplatePtr> {
    static void Read(TemplatePtr& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name);
};

}  // namespace detail

class ComponentRegistry {
public:
    struct Field {
        std::string name;
        std::function<void(Component*, const nlohmann::json&, BuildContext&)> read;
    };
    struct Type {
        std::string name;
        const std::type_info* type = nullptr;
        std::function<Component*(GameObject*)> create;
        std::vector<Field> fields;
    };

    template <class T>
    static bool Add(const char* name, std::vector<Field> fields, const char* baseName = nullptr) {
        Type t;
        t.name = name;
        t.type = &typeid(T);
        t.create = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
        t.fields = std::move(fields);
        AddType(std::move(t), baseName);
        return true;
    }

    // `member` may belong to a base of T (fields inherited from a base class).
    template <class T, class F, class B>
    static Field MakeField(const char* name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the component or a base of it");
        std::string n = name;
        return Field{n, [member, n](Component* c, const nlohmann::json& j, BuildContext& ctx) {
                         detail::FieldIO<F>::Read(static_cast<T*>(c)->*member, j, ctx, n);
                     }};
    }

    static const Type* Find(const std::string& name);
    static Component* Create(const std::string& name, GameObject* go);
    static const char* NameOf(const std::type_info& type);

private:
    static void AddType(Type t, const char* baseName);
};

}  // namespace engine

#define ENGINE_REGISTRY_FIELD_(T, f) ::engine::ComponentRegistry::MakeField<T>(#f, &T::f),
#define ENGINE_REGISTRY_NAME_ ENGINE_PP_CAT(engine_component_registered_, __COUNTER__)

#define ENGINE_REGISTER_COMPONENT_AS(Name, Type, ...)                        \
    static const bool ENGINE_REGISTRY_NAME_ = ::engine::ComponentRegistry::Add<Type>( \
        Name, {__VA_OPT__(ENGINE_FOR_EACH(ENGINE_REGISTRY_FIELD_, Type, __VA_ARGS__))})
#define ENGINE_REGISTER_COMPONENT(Type, ...) ENGINE_REGISTER_COMPONENT_AS(#Type, Type __VA_OPT__(, ) __VA_ARGS__)
// Inherits the base's registered fields (the base must be registered under `BaseName`).
#define ENGINE_REGISTER_COMPONENT_DERIVED_AS(Name, Type, BaseName, ...)        \
    static const bool ENGINE_REGISTRY_NAME_ = ::engine::ComponentRegistry::Add<Type>( \
        Name, {__VA_OPT__(ENGINE_FOR_EACH(ENGINE_REGISTRY_FIELD_, Type, __VA_ARGS__))}, BaseName)
#define ENGINE_REGISTER_COMPONENT_DERIVED(Type, Base, ...) \
    ENGINE_REGISTER_COMPONENT_DERIVED_AS(#Type, Type, #Base __VA_OPT__(, ) __VA_ARGS__)
