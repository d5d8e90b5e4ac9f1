// The device profile of the desktop host (device_profile.json, --device):
// the host started on it, then asked what the game asks it through the
// platform bridge (language, meta-data, identifiers, user agent, location)
// and the ad SDK configured from its "ads" member loading each kind of ad
// over a few frames.
#include <filesystem>
#include <string>

#include "engine/host/desktop/DesktopHost.h"
#include "engine/sdk/MaxSdk.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"

namespace {
using engine::host::desktop::DesktopHost;
using engine::sdk::MaxSdk;
using VeskGames::Utils::GamePlugin;
}  // namespace

MORVELITH_FUZZ_TARGET(device_profile) {
    fuzz::GameInput input;
    const std::string path = fuzz::WriteDataFile("fuzz_profile.json", {reinterpret_cast<const char*>(data), size});
    DesktopHost::Start(path, "");
    size_t seen = DesktopHost::language().size();
    auto ask = [&](auto read) {
        try {
            seen += read().size();
        } catch (const std::exception&) {
            // A host failure (a missing permission) is an answer too.
        }
    };
    ask([] { return GamePlugin::GetLanguage(); });
    ask([] { return GamePlugin::getAndroidMetaData("VKChannelID"); });
    ask([] { return GamePlugin::getAndroidMetaData("VKShow"); });
    ask([] { return GamePlugin::GetLongitudeAndLatitude(); });
    ask([] { return GamePlugin::GetUserAgent(); });
    ask([] { return GamePlugin::GetOAID(); });
    ask([] { return GamePlugin::GetIMEI(); });
    ask([] { return GamePlugin::GetAndroidID(); });
    ask([] { return VeskGames::Utils::DeviceUtils::getDeviceIdfa(); });
    ask([] { return VeskGames::Utils::DeviceUtils::getDeviceUDID(); });
    MaxSdk::SetSdkKey("fuzz");
    MaxSdk::InitializeSdk();
    MaxSdk::LoadRewardedAd("fuzz-rewarded");
    MaxSdk::LoadInterstitial("fuzz-interstitial");
    MaxSdk::CreateBanner("fuzz-banner", engine::sdk::MaxSdk::AdViewPosition::BottomCenter);
    fuzz::Frames(20);
    seen += MaxSdk::IsRewardedAdReady("fuzz-rewarded") + MaxSdk::IsInterstitialReady("fuzz-interstitial");
    DesktopHost::Stop();
    std::error_code ec;
    std::filesystem::remove(fuzz::DataFolder() + "/" + DesktopHost::kJournalFile, ec);
    return seen == size_t(-1);
}
