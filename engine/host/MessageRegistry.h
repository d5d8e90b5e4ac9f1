// Methods of components that can be called by name with one string
// argument: the host's callbacks into a named scene object land here.
// A component type lists them once, next to its definition:
//
//   ENGINE_REGISTER_MESSAGE(AdjustTracker, OnGoogleAdId)   // void OnGoogleAdId(const std::string&)
//
// A registration also serves components derived from the type; a component
// whose own type registered the method gets that registration.
#pragma once
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/detail/ForEach.h"

namespace engine::host {

class MessageRegistry {
public:
    // Calls `method` on the component when it is a T; false otherwise.
    using Handler = std::function<bool(Component*, const std::string&)>;

    template <class T, class F>
    static bool Add(const char* method, F call) {
        AddHandler(method, typeid(T), [call](Component* c, const std::string& arg) {
            if (auto* t = dynamic_cast<T*>(c)) {
                call(*t, arg);
                return true;
            }
            return false;
        });
        return true;
    }

    // Calls `method(arg)` on every live component of `target` that has it
    // registered, in component order; returns how many received it.
    static int Send(GameObject* target, const std::string& method, const std::string& arg);
    static bool Has(const std::string& method);
    // Every registered method name, in name order.
    static std::vector<std::string> Methods();

private:
    static void AddHandler(const char* method, const std::type_info& type, Handler handler);
};

}  // namespace engine::host

#define ENGINE_REGISTER_MESSAGE(Type, Method)                                                    \
    static const bool ENGINE_PP_CAT(engine_message_registered_, __COUNTER__) =                 \
        ::engine::host::MessageRegistry::Add<Type>(#Method, [](Type& self, const std::string& arg) { \
            self.Method(arg);                                                                    \
        })
