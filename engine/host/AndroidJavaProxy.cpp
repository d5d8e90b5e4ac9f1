/*
 * Picks the first handler bound under the name whose parameter types equal the argument types
 * exactly, with no conversions, and reports a miss as a Java exception.
 */
#include "engine/host/AndroidJavaProxy.h"

#include "engine/host/AndroidJavaException.h"

namespace engine::host {

JavaValue AndroidJavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    auto it = handlers_.find(method);
    if (it != handlers_.end()) {
        auto types = TypesOf(args);
        for (auto& h : it->second)
            if (h.params == types) return h.run(args);
    }
    // Reached for an unknown name and for a known one with no matching overload; Void stands in
    // for the result type, which the caller never gives.
    throw AndroidJavaException("java.lang.NoSuchMethodError", "no proxy method with name='" + method +
                                                                  "' signature='" +
                                                                  MethodDescriptor(TypesOf(args), JavaType::Void) +
                                                                  "' in " + javaInterface_);
}

}  // namespace engine::host
