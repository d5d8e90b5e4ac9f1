/*
 * Tells the game's listener when the app returns from the background. Setting a listener also
 * creates, if needed, a scene object that survives scene loads and whose watcher merges focus and
 * pause events into one flag. Stopping forgets only the listener; the watcher stays for the next
 * one.
 */
#include "engine/host/desktop/detail/ApplicationClass.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/host/HostCallbacks.h"
#include "engine/host/HostRegistry.h"

namespace engine::host::desktop::detail {

namespace {

constexpr const char* kClass = "cn.vesk.game.android.MyApplication";

ProxyPtr& Listener() {
    static ProxyPtr listener;
    return listener;
}

// Sees the app go to the background and come back (focus and pause are
// told to every component).
class ApplicationStateWatcher : public Component {
public:
    void OnApplicationFocus(bool focused) override { Changed(!focused); }
    void OnApplicationPause(bool paused) override { Changed(paused); }

private:
    void Changed(bool toBackground) {
        if (toBackground) {
            background_ = true;
            return;
        }
        // After both a focus loss and a pause, the first event of the return clears the flag and
        // the second stops here, which gives one onForeground.
        if (!background_) return;
        background_ = false;
        if (Listener()) HostCallbacks::CallProxy(Listener(), "onForeground", {});
    }
    bool background_ = false;
};

Ref<ApplicationStateWatcher>& Watcher() {
    static Ref<ApplicationStateWatcher> watcher;
    return watcher;
}

}  // namespace

void InstallApplicationClass() {
    HostClass app(kClass);
    app.Static("setStateListener", [](const ProxyPtr& listener) {
        Listener() = listener;
        // A later listener reuses the watcher, since a second one would report every return twice.
        if (!Watcher()) {
            GameObject* go = GameObject::Create("MyApplication");
            DontDestroyOnLoad(go);
            Watcher() = go->AddComponent<ApplicationStateWatcher>();
        }
        Log::Info("[host] application state listener set");
    });
    HostRegistry::Register(std::move(app));
}

void StopApplicationClass() { Listener().reset(); }

}  // namespace engine::host::desktop::detail
