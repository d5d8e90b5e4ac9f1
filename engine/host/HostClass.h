// A Java class of the host as the bridge sees it: static methods, static
// fields, constructors and instance methods, each with a typed signature.
// Host code writes them as typed lambdas:
//
//   HostClass plugin("cn.vesk.plugin.GamePlugin");
//   plugin.Static("getInstance", [] { return instance; })
//         .Static("getAndroidMetaData", [](const std::string& key) { return ...; })
//         .Method("Dp2Px", [](int dp) { return dp * 3; })
//         .Method("GetName", [](PluginObject& self) { return self.name; });
//
// An instance method whose first parameter is HostObject& (or a class
// derived from it) receives the object it was called on. A host method
// signals a Java exception by throwing AndroidJavaException.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/host/AndroidJavaException.h"
#include "engine/host/HostObject.h"
#include "engine/host/JavaValue.h"
#include "engine/host/detail/FunctionTraits.h"

namespace engine::host {

class HostClass {
public:
    enum class Kind { Static, Instance, Constructor, StaticField };
    using Body = std::function<JavaValue(HostObject* self, const JavaArgs& args)>;
    struct Member {
        std::string name;  // "<init>" for constructors
        Kind kind;
        std::vector<JavaType> params;
        JavaType result;
        Body body;
    };

    explicit HostClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    template <class F>
    HostClass& Static(std::string method, F f) {
        return AddFree(std::move(method), Kind::Static, std::move(f));
    }
    // `getter` takes no arguments and returns the field's value.
    template <class F>
    HostClass& StaticField(std::string field, F getter) {
        return AddFree(std::move(field), Kind::StaticField, std::move(getter));
    }
    // `make` returns the new object (shared_ptr to a HostObject).
    template <class F>
    HostClass& Constructor(F make) {
        return AddFree("<init>", Kind::Constructor, std::move(make));
    }
    template <class F>
    HostClass& Method(std::string method, F f);

    // The member with exactly this name, kind and signature, or null.
    const Member* Find(const std::string& name, Kind kind, const std::vector<JavaType>& params,
                       JavaType result) const;
    // Removes every overload of `name` (tests: a host that lacks a method).
    void Remove(const std::string& name);
    const std::vector<Member>& members() const { return members_; }

private:
    template <class F>
    HostClass& AddFree(std::string name, Kind kind, F f) {
        using Args = typename detail::FunctionTraits<F>::Args;
        members_.push_back(Member{std::move(name), kind, detail::JavaTypesOf<Args>::Get(), detail::ResultTypeOf<F>(),
                                  [f = std::move(f)](HostObject*, const JavaArgs& a) mutable {
                                      return detail::ApplyArgs<Args>(
                                          f, a, std::make_index_sequence<std::tuple_size_v<Args>>());
                                  }});
        return *this;
    }

    std::string name_;
    std::vector<Member> members_;
};

namespace detail {
template <class Tuple>
struct FirstIsSelf : std::false_type {};
template <class First, class... Rest>
struct FirstIsSelf<std::tuple<First, Rest...>> : std::is_base_of<HostObject, First> {};
}  // namespace detail

template <class F>
HostClass& HostClass::Method(std::string method, F f) {
    using Args = typename detail::FunctionTraits<F>::Args;
    if constexpr (detail::FirstIsSelf<Args>::value) {
        using Self = std::tuple_element_t<0, Args>;
        using Rest = typename detail::DropFirst<Args>::type;
        std::string cls = name_;
        members_.push_back(Member{
            std::move(method), Kind::Instance, detail::JavaTypesOf<Rest>::Get(), detail::ResultTypeOf<F>(),
            [f = std::move(f), cls](HostObject* self, const JavaArgs& a) mutable {
                auto* typed = dynamic_cast<Self*>(self);
                if (!typed) throw AndroidJavaException("java.lang.ClassCastException", "the object is not a " + cls);
                return detail::ApplyArgs<Rest>(f, a, std::make_index_sequence<std::tuple_size_v<Rest>>(), *typed);
            }});
        return *this;
    } else {
        return AddFree(std::move(method), Kind::Instance, std::move(f));
    }
}

}  // namespace engine::host
