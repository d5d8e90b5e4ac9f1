// A game-side object that implements a host (Java) interface, passed to the
// host as an argument. The host later calls its methods by name; those calls
// arrive on the main thread (HostCallbacks::CallProxy). A game listener
// derives from it and binds a typed handler per interface method:
//
//   struct ReferrerListener : engine::host::AndroidJavaProxy {
//       ReferrerListener() : AndroidJavaProxy("com.android.installreferrer.api.InstallReferrerStateListener") {
//           Bind("onInstallReferrerSetupFinished", [this](int code) { ... });
//       }
//   };
//
// Keep it in a shared_ptr: the host holds one while it may still call.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/JavaValue.h"
#include "engine/host/detail/FunctionTraits.h"

namespace engine::host {

class AndroidJavaProxy : public std::enable_shared_from_this<AndroidJavaProxy> {
public:
    explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& javaInterface() const { return javaInterface_; }

    // Runs the handler bound to `method` with matching argument types.
    // Throws AndroidJavaException (NoSuchMethodError) when there is none.
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

protected:
    template <class F>
    void Bind(const std::string& method, F handler) {
        using Args = typename detail::FunctionTraits<F>::Args;
        handlers_[method].push_back(Handler{detail::JavaTypesOf<Args>::Get(),
                                            [h = std::move(handler)](const JavaArgs& a) mutable {
                                                return detail::ApplyArgs<Args>(
                                                    h, a, std::make_index_sequence<std::tuple_size_v<Args>>());
                                            }});
    }

private:
    struct Handler {
        std::vector<JavaType> params;
        std::function<JavaValue(const JavaArgs&)> run;
    };
    std::string javaInterface_;
    std::map<std::string, std::vector<Handler>> handlers_;
};

}  // namespace engine::host
