// Host and SDK callbacks: what the phone host and the outside SDKs hand the
// game as text, to the receivers the game has at start (the trackers of
// the load-time start, the install-referrer plugin). Each line of the input
// is one callback: its first byte chooses among every method registered
// for host calls (MessageRegistry: the host's ad and tracking events, the
// install referrer's answer, the manual TrackingIO start, and whatever is
// registered later), the attribution SDK's callback and the ad layer's
// stored configuration; the rest of the line is the text. A host call goes
// to every root object by name, as the host addresses them, and runs at
// the next frame; then the referrer's verdict is asked for.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/host/HostCallbacks.h"
#include "engine/host/MessageRegistry.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/ads/AdManager.h"
#include "game/platform/referrer/GoogleInstallPlugin.h"
#include "game/tracking/trackers/AdjustDataTracker.h"
#include "game/tracking/trackers/TrackingStartup.h"

MORVELITH_FUZZ_TARGET(host_callbacks) {
    fuzz::GameInput input;
    engine::host::desktop::DesktopHost::Start("", "en_US");
    VeskGames::Tracking::TrackingStartup::OnLoad();
    GoogleInstallPlugin::Instance();
    static const std::vector<std::string> methods = engine::host::MessageRegistry::Methods();
    for (std::string_view line : fuzz::Input::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        fuzz::Input in(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        const size_t pick = in.Pick(methods.size() + 2);
        const std::string text(in.Rest());
        if (pick < methods.size()) {
            std::vector<std::string> names;
            for (engine::GameObject* root : engine::SceneRoots()) names.push_back(root->name);
            for (const std::string& name : names) engine::host::HostCallbacks::SendMessage(name, methods[pick], text);
        } else if (pick == methods.size()) {
            AdjustDataTracker::Instance()->OnAttributionChanged(text);
        } else {
            engine::PlayerPrefs::SetString(VeskGames::ad::AdManager::SAVE_CONFIG_NAME, text);
            VeskGames::ad::AdManager::LoadPlayerPrefsConfig();
        }
        fuzz::Frames(1);
    }
    bool verdict = false;
    GoogleInstallPlugin::Instance()->GetInstallStatus([&](bool organic) { verdict = organic; });
    fuzz::Frames(2);
    engine::host::desktop::DesktopHost::Stop();
    return verdict && false;
}
