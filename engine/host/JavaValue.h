// Values that cross the host bridge: the handful of Java types the game
// passes and receives (boolean, int, long, float, double, String, objects
// and listener proxies). A call is resolved by its name and the types of its
// arguments and result, as the Java runtime resolves a method signature.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::host {

class HostObject;
class AndroidJavaProxy;
using HostObjectPtr = std::shared_ptr<HostObject>;
using ProxyPtr = std::shared_ptr<AndroidJavaProxy>;

enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object, Proxy };

class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, HostObjectPtr,
                                 ProxyPtr>;

    JavaValue() = default;
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(long long v) : v_(int64_t(v)) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) : v_(std::string(v ? v : "")) {}
    JavaValue(HostObjectPtr v) : v_(std::move(v)) {}
    JavaValue(ProxyPtr v) : v_(std::move(v)) {}

    JavaType type() const;
    template <class T>
    const T& get() const {
        return std::get<T>(v_);
    }
    const Storage& storage() const { return v_; }

    // For the host journal: numbers and strings as themselves, objects as
    // {"object": class}, proxies as {"proxy": interface}.
    nlohmann::ordered_json ToJson() const;

private:
    Storage v_;
};

using JavaArgs = std::vector<JavaValue>;

// JNI type descriptor ("I", "Ljava/lang/String;") and a method descriptor
// "(ILjava/lang/String;)V" for error texts.
const char* Descriptor(JavaType type);
std::string MethodDescriptor(const std::vector<JavaType>& params, JavaType result);
std::vector<JavaType> TypesOf(const JavaArgs& args);

// Maps C++ types on the bridge to Java types.
template <class T>
struct JavaTypeOf;
template <>
struct JavaTypeOf<void> { static constexpr JavaType value = JavaType::Void; };
template <>
struct JavaTypeOf<bool> { static constexpr JavaType value = JavaType::Boolean; };
template <>
struct JavaTypeOf<int32_t> { static constexpr JavaType value = JavaType::Int; };
template <>
struct JavaTypeOf<int64_t> { static constexpr JavaType value = JavaType::Long; };
template <>
struct JavaTypeOf<float> { static constexpr JavaType value = JavaType::Float; };
template <>
struct JavaTypeOf<double> { static constexpr JavaType value = JavaType::Double; };
template <>
struct JavaTypeOf<std::string> { static constexpr JavaType value = JavaType::String; };
template <>
struct JavaTypeOf<HostObjectPtr> { static constexpr JavaType value = JavaType::Object; };
template <>
struct JavaTypeOf<ProxyPtr> { static constexpr JavaType value = JavaType::Proxy; };

}  // namespace engine::host
