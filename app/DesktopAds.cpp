/*
 * Turns the --ads and --show-ad options into SDK settings, a headless viewer and a debug ad.
 * ApplyAdsFlag forces failures through the SDK's rates, while UseHeadlessAdPlayer picks how a
 * shown ad is closed. StartDebugAd chains callbacks: initialisation triggers the load or the
 * banner, and for full-screen kinds the load triggers the show. Handlers are added before
 * InitializeSdk, and their follow-up work is posted to the engine instead of running inside the
 * callback.
 */
#include "app/DesktopAds.h"

#include <cstdio>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/sdk/MaxSdk.h"

namespace morvelith {

using engine::sdk::MaxAdInfo;
using engine::sdk::MaxErrorInfo;
using engine::sdk::MaxSdk;
using engine::sdk::MaxSdkCallbacks;

namespace {

// Prints an event on the main thread, in the order the SDK raised them.
template <class Event>
void Print(Event& event, const std::string& name) {
    // The parameter pack lets one handler fit events with different arguments; only a MaxErrorInfo
    // adds text, as in "ad: Rewarded.OnAdLoadFailedEvent desktop-debug-rewarded 204 No Fill". The
    // line is built here, while the arguments are valid, and the posted task carries its own copy.
    event.Add([name](const std::string& unit, const auto&... rest) {
        std::string line = "ad: " + name + " " + unit;
        auto add = [&line](const auto& arg) {
            if constexpr (std::is_same_v<std::decay_t<decltype(arg)>, MaxErrorInfo>)
                line += " " + std::to_string(int(arg.code)) + " " + arg.message;
        };
        (add(rest), ...);
        engine::Engine::Post([line] {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    });
}

// Events is the SDK's callback group, and kind is only the text printed for it; the two have to be
// kept matching by the caller.
template <class Events>
void PrintFullscreen(const std::string& kind) {
    Print(Events::OnAdLoadedEvent, kind + ".OnAdLoadedEvent");
    Print(Events::OnAdLoadFailedEvent, kind + ".OnAdLoadFailedEvent");
    Print(Events::OnAdDisplayedEvent, kind + ".OnAdDisplayedEvent");
    Print(Events::OnAdDisplayFailedEvent, kind + ".OnAdDisplayFailedEvent");
    Print(Events::OnAdClickedEvent, kind + ".OnAdClickedEvent");
    Print(Events::OnAdRevenuePaidEvent, kind + ".OnAdRevenuePaidEvent");
    Print(Events::OnAdHiddenEvent, kind + ".OnAdHiddenEvent");
}

// The shorter list for banners and MRecs, without the display and hidden events of full-screen
// ads.
template <class Events>
void PrintView(const std::string& kind) {
    Print(Events::OnAdLoadedEvent, kind + ".OnAdLoadedEvent");
    Print(Events::OnAdLoadFailedEvent, kind + ".OnAdLoadFailedEvent");
    Print(Events::OnAdClickedEvent, kind + ".OnAdClickedEvent");
    Print(Events::OnAdRevenuePaidEvent, kind + ".OnAdRevenuePaidEvent");
}

}  // namespace

void ApplyAdsFlag(const Options& o) {
    // The other values leave the rates as the host set them; skip takes effect in
    // UseHeadlessAdPlayer.
    if (o.ads != "fail" && o.ads != "none") return;
    // Works on a copy of the current settings, so the fields not changed here keep their values.
    engine::sdk::MaxSdkSettings s = MaxSdk::settings();
    if (o.ads == "none") {
        s.fillRate = 0;
        // With errors off as well, a load ends as no fill and not as some other failure.
        s.errorRate = 0;
    } else {
        // Loading is left as it was; the failure comes when the ad is shown.
        s.displayFailRate = 1;
    }
    MaxSdk::Configure(s, MaxSdk::screenDensity(), "--ads " + o.ads);
}

void UseHeadlessAdPlayer(const Options& o) {
    MaxSdk::SetClock(MaxSdk::Clock::Frames);
    // Anything but skip watches, including fail and none, whose effect comes from the rates.
    MaxSdk::SetViewer(o.ads == "skip" ? MaxSdk::Viewer::Skip : MaxSdk::Viewer::Watch);
}

// A kind other than rewarded, interstitial or banner is treated as an MRec, here and in the
// initialisation handler below.
void StartDebugAd(const std::string& kind) {
    const std::string u = "desktop-debug-" + kind;
    if (kind == "rewarded") {
        PrintFullscreen<MaxSdkCallbacks::Rewarded>("Rewarded");
        // Only rewarded ads have this event, so it is not part of the shared full-screen list.
        Print(MaxSdkCallbacks::Rewarded::OnAdReceivedRewardEvent, "Rewarded.OnAdReceivedRewardEvent");
        // The game loads ads of its own meanwhile: only this unit's load shows.
        MaxSdkCallbacks::Rewarded::OnAdLoadedEvent.Add([u](const std::string& unit, const MaxAdInfo&) {
            if (unit == u) engine::Engine::Post([u] { MaxSdk::ShowRewardedAd(u, "debug"); });
        });
    } else if (kind == "interstitial") {
        PrintFullscreen<MaxSdkCallbacks::Interstitial>("Interstitial");
        MaxSdkCallbacks::Interstitial::OnAdLoadedEvent.Add([u](const std::string& unit, const MaxAdInfo&) {
            if (unit == u) engine::Engine::Post([u] { MaxSdk::ShowInterstitial(u, "debug"); });
        });
    } else if (kind == "banner") {
        PrintView<MaxSdkCallbacks::Banner>("Banner");
    } else {
        PrintView<MaxSdkCallbacks::MRec>("MRec");
    }
    // Loading waits for initialisation. Banners and MRecs are created and shown at once, so they
    // need no handler that shows them after loading.
    MaxSdkCallbacks::OnSdkInitializedEvent.Add([kind, u](const engine::sdk::MaxSdkConfiguration&) {
        engine::Engine::Post([kind, u] {
            if (kind == "rewarded") {
                MaxSdk::LoadRewardedAd(u);
            } else if (kind == "interstitial") {
                MaxSdk::LoadInterstitial(u);
            } else if (kind == "banner") {
                MaxSdk::CreateBanner(u, MaxSdk::AdViewPosition::BottomCenter);
                MaxSdk::ShowBanner(u);
            } else {
                MaxSdk::CreateMRec(u, MaxSdk::AdViewPosition::Centered);
                MaxSdk::ShowMRec(u);
            }
        });
    });
    // The key is set before initialisation starts.
    MaxSdk::SetSdkKey("desktop-debug-key");
    MaxSdk::InitializeSdk();
}

}  // namespace morvelith
