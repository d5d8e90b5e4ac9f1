// Game-side handles on host classes and objects, shaped like the engine API
// the game was written against:
//
//   AndroidJavaClass cls("cn.vesk.plugin.GamePlugin");       // may throw
//   AndroidJavaObject plugin = cls.CallStatic<AndroidJavaObject>("getInstance");
//   std::string tag = plugin.Call<std::string>("GetLanguage");
//   plugin.Call("ShowTips", text, 0);                          // void
//   AndroidJavaObject activity = AndroidJavaClass(kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
//
// Arguments and result pick the signature: int is Java int, int64_t long,
// std::string String, AndroidJavaObject an object, shared_ptr to an
// AndroidJavaProxy an interface implementation. A class, method, field or
// signature the host lacks throws AndroidJavaException, as does a call on a
// null object. Main thread only, like the real bridge.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/host/AndroidJavaException.h"
#include "engine/host/AndroidJavaProxy.h"
#include "engine/host/HostObject.h"
#include "engine/host/JavaValue.h"
#include "engine/host/detail/Invoke.h"

namespace engine::host {

// The engine's Android player class and its static field "currentActivity".
inline constexpr const char* kPlayerClass = "engine.android.Player";

class AndroidJavaObject;

namespace detail {

template <class A>
JavaValue ToJava(const A& a);

template <class R>
constexpr JavaType JavaResultType() {
    if constexpr (std::is_same_v<R, AndroidJavaObject>)
        return JavaType::Object;
    else if constexpr (std::is_same_v<R, long long>)
        return JavaType::Long;
    else
        return JavaTypeOf<R>::value;
}

template <class R>
R FromJava(const JavaValue& v);

}  // namespace detail

class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    AndroidJavaObject(std::nullptr_t) {}
    explicit AndroidJavaObject(HostObjectPtr object) : object_(std::move(object)) {}
    // `new className(args...)`: runs the class's matching constructor.
    template <class... A>
    explicit AndroidJavaObject(const std::string& className, const A&... args)
        : object_(detail::Invoke(className, HostClass::Kind::Constructor, nullptr, "<init>",
                                 JavaArgs{detail::ToJava(args)...}, JavaType::Object)
                      .template get<HostObjectPtr>()) {
        if (!object_) detail::ThrowNullObject("<init>");
    }

    template <class R = void, class... A>
    R Call(const std::string& method, const A&... args) const {
        if (!object_) detail::ThrowNullObject(method);
        return detail::FromJava<R>(detail::Invoke(object_->className(), HostClass::Kind::Instance, object_.get(),
                                                  method, JavaArgs{detail::ToJava(args)...},
                                                  detail::JavaResultType<R>()));
    }
    // Static method of this object's class.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) const {
        if (!object_) detail::ThrowNullObject(method);
        return detail::FromJava<R>(detail::Invoke(object_->className(), HostClass::Kind::Static, nullptr, method,
                                                  JavaArgs{detail::ToJava(args)...}, detail::JavaResultType<R>()));
    }

    bool isNull() const { return !object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Empty for a null object.
    std::string className() const { return object_ ? object_->className() : std::string(); }
    const HostObjectPtr& raw() const { return object_; }

private:
    HostObjectPtr object_;
};

class AndroidJavaClass {
public:
    // Throws ClassNotFoundException when the host has no such class.
    explicit AndroidJavaClass(std::string className) : name_(std::move(className)) {
        detail::RequireClass(name_);
    }

    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) const {
        return detail::FromJava<R>(detail::Invoke(name_, HostClass::Kind::Static, nullptr, method,
                                                  JavaArgs{detail::ToJava(args)...}, detail::JavaResultType<R>()));
    }
    template <class R>
    R GetStatic(const std::string& field) const {
        return detail::FromJava<R>(
            detail::Invoke(name_, HostClass::Kind::StaticField, nullptr, field, {}, detail::JavaResultType<R>()));
    }

    const std::string& className() const { return name_; }

private:
    std::string name_;
};

namespace detail {

template <class A>
JavaValue ToJava(const A& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, JavaValue>)
        return a;
    else if constexpr (std::is_same_v<T, AndroidJavaObject>)
        return JavaValue(a.raw());
    else if constexpr (std::is_same_v<T, bool>)
        return JavaValue(a);
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, long long> ||
                       std::is_same_v<T, float> || std::is_same_v<T, double>)
        return JavaValue(a);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return JavaValue(std::string(std::string_view(a)));
    else if constexpr (std::is_convertible_v<const T&, ProxyPtr>)
        return JavaValue(ProxyPtr(a));
    else
        static_assert(sizeof(T) == 0, "no Java type for this argument");
}

template <class R>
R FromJava(const JavaValue& v) {
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, AndroidJavaObject>)
        return AndroidJavaObject(v.get<HostObjectPtr>());
    else if constexpr (std::is_same_v<R, long long>)
        return v.get<int64_t>();
    else
        return v.get<R>();
}

}  // namespace detail

}  // namespace engine::host
