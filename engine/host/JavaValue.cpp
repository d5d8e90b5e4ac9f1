/*
 * Reads the variant inside a JavaValue in two ways: as a Java type for matching signatures and as
 * JSON for the journal. TypesOf applies type() to each argument of a call, and MethodDescriptor
 * turns such a list and a result type into text.
 */
#include "engine/host/JavaValue.h"

#include "engine/host/AndroidJavaProxy.h"
#include "engine/host/HostObject.h"

namespace engine::host {

JavaType JavaValue::type() const {
    // The numbers follow the order of the alternatives in Storage, so moving one there changes the
    // meaning here. A null HostObjectPtr still has index 7 and counts as Object.
    switch (v_.index()) {
        case 0: return JavaType::Void;
        case 1: return JavaType::Boolean;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Float;
        case 5: return JavaType::Double;
        case 6: return JavaType::String;
        case 7: return JavaType::Object;
        default: return JavaType::Proxy;
    }
}

nlohmann::ordered_json JavaValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, HostObjectPtr>) {
                // The key stays for a null pointer, which keeps a null object apart from a void
                // value, written as plain null.
                if (!v) return nlohmann::ordered_json{{"object", nullptr}};
                return nlohmann::ordered_json{{"object", v->className()}};
            } else if constexpr (std::is_same_v<V, ProxyPtr>) {
                if (!v) return nlohmann::ordered_json{{"proxy", nullptr}};
                return nlohmann::ordered_json{{"proxy", v->javaInterface()}};
            } else {
                return v;
            }
        },
        v_);
}

const char* Descriptor(JavaType type) {
    switch (type) {
        case JavaType::Void: return "V";
        case JavaType::Boolean: return "Z";
        case JavaType::Int: return "I";
        case JavaType::Long: return "J";
        case JavaType::Float: return "F";
        case JavaType::Double: return "D";
        case JavaType::String: return "Ljava/lang/String;";
        case JavaType::Object: return "Ljava/lang/Object;";
        case JavaType::Proxy: return "Ljava/lang/reflect/Proxy;";
    }
    return "?";
}

// Parameters are joined without separators: {Int, Boolean} with a Long result gives "(IZ)J", and
// no parameters with Float gives "()F".
std::string MethodDescriptor(const std::vector<JavaType>& params, JavaType result) {
    std::string s = "(";
    for (JavaType t : params) s += Descriptor(t);
    s += ")";
    s += Descriptor(result);
    return s;
}

std::vector<JavaType> TypesOf(const JavaArgs& args) {
    std::vector<JavaType> out;
    out.reserve(args.size());
    for (auto& a : args) out.push_back(a.type());
    return out;
}

}  // namespace engine::host
