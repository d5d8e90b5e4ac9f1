/*
 * Packs each host call into a closure that owns its data and hands it to Engine::Post. When the
 * closure runs, it makes the call, writes one journal entry with the outcome and logs a failure.
 * Standard exceptions are caught inside it, so they do not reach the code that runs the queue.
 */
#include "engine/host/HostCallbacks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/host/HostJournal.h"
#include "engine/host/MessageRegistry.h"

namespace engine::host {

void HostCallbacks::SendMessage(const std::string& objectName, const std::string& method, const std::string& message) {
    // The strings are copied because the caller's may be gone by the time this runs. The object is
    // also looked up then, so one created after the send but before the frame is still found.
    Engine::Post([objectName, method, message] {
        nlohmann::ordered_json e;
        e["kind"] = "sendMessage";
        e["object"] = objectName;
        e["method"] = method;
        e["message"] = message;
        GameObject* target = GameObject::Find(objectName);
        if (!target) {
            e["error"] = "object not found";
            HostJournal::Write(e);
            Log::Warning("SendMessage: object " + objectName + " not found for " + method);
            return;
        }
        int receivers = 0;
        try {
            receivers = MessageRegistry::Send(target, method, message);
        } catch (const std::exception& ex) {
            e["error"] = ex.what();
            HostJournal::Write(e);
            Log::Exception(objectName + "." + method + ": " + ex.what());
            return;
        }
        // Zero receivers is journaled as a count, not as an error; only the log warns.
        e["receivers"] = receivers;
        HostJournal::Write(e);
        if (receivers == 0) Log::Warning("SendMessage " + method + " has no receiver!");
    });
}

void HostCallbacks::CallProxy(ProxyPtr proxy, const std::string& method, JavaArgs args) {
    // A null listener is dropped without a journal entry or a log line.
    if (!proxy) return;
    // The captured pointer keeps the listener alive until the call has run.
    Engine::Post([proxy = std::move(proxy), method, args = std::move(args)] {
        nlohmann::ordered_json e;
        e["kind"] = "proxy";
        e["interface"] = proxy->javaInterface();
        e["method"] = method;
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (auto& v : args) a.push_back(v.ToJson());
        e["args"] = std::move(a);
        try {
            // The handler's result is discarded, since the host's call has long returned.
            proxy->Invoke(method, args);
            HostJournal::Write(e);
        } catch (const AndroidJavaException& ex) {
            e["error"] = ex.what();
            HostJournal::Write(e);
            Log::Error(proxy->javaInterface() + "." + method + ": " + ex.ToString());
        } catch (const std::exception& ex) {
            e["error"] = ex.what();
            HostJournal::Write(e);
            Log::Exception(proxy->javaInterface() + "." + method + ": " + ex.what());
        }
    });
}

}  // namespace engine::host
