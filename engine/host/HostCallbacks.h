// Calls from the host into the game. The host may make them from any
// thread; they are carried to the main thread with Engine::Post and run at
// the start of the next frame, in the order they were made.
#pragma once
#include <string>

#include "engine/host/AndroidJavaObject.h"
#include "engine/host/AndroidJavaProxy.h"
#include "engine/host/JavaValue.h"

namespace engine::host {

class HostCallbacks {
public:
    // The scene object named `objectName` (found as GameObject::Find does)
    // receives `method(message)` on its components (MessageRegistry). A
    // missing object or receiver is logged as a warning.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& message);

    // Calls an interface method of a game-side listener. An exception in the
    // handler, or a method the listener lacks, is logged as an error.
    static void CallProxy(ProxyPtr proxy, const std::string& method, JavaArgs args);
    template <class... A>
    static void CallProxyWith(ProxyPtr proxy, const std::string& method, const A&... args) {
        CallProxy(std::move(proxy), method, JavaArgs{detail::ToJava(args)...});
    }
};

}  // namespace engine::host
