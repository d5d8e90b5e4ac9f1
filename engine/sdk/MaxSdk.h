// Desktop stand-in for the ad mediation SDK (MAX), in the shape of its
// calls: initialisation with an SDK key, loads per ad unit (rewarded,
// interstitial, banner, MREC) that complete after a latency, readiness,
// show, and the banner and MREC views. It behaves as the real SDK does as
// far as its caller can see:
// - every outcome arrives as an event of MaxSdkCallbacks, raised on the
//   SDK's own event thread, never inside the call; callers hop to the main
//   thread themselves (engine::Engine::Post, or the game's dispatcher);
// - loads fill, find no fill or fail with an error code by a seeded draw,
//   and shows can fail to display, as the device profile's "ads" object
//   says (MaxSdkSettings);
// - the ads are real on the desktop: scene objects under "AdOverlay" (a
//   canvas drawn above everything, kept across scene loads), so they are
//   drawn in the window and exist headless, where taps press them by path.
//
// Threads: Load*, Is*Ready, SetSdkKey, InitializeSdk and IsInitialized may
// be called from any thread. Show*, the banner and MREC calls and
// ShowMediationDebugger touch the screen: from the main thread they act at
// once; from another thread they are moved to the main thread's next frame.
//
// One ad per unit: a load while the unit is loading or showing is ignored
// (journalled), a load of a ready unit raises its loaded event again. A
// shown ad is used up; load the unit again for the next one. Full-screen
// ads: one at a time.
//
// The rewarded video: a full-screen card with a countdown (settings'
// countdownSeconds) and a close button. Closing after the countdown raises
// OnAdReceivedRewardEvent and then OnAdHiddenEvent; closing before it asks
// "Close and lose the reward?": Yes raises only OnAdHiddenEvent, No resumes
// the countdown. The interstitial's close button shows after
// interstitialCloseSeconds; closing raises OnAdHiddenEvent. Both raise
// OnAdDisplayedEvent and OnAdRevenuePaidEvent when they show, and
// OnAdClickedEvent when the player presses the ad's button. While one
// shows, no pointer or key input reaches the game (Escape presses the close
// button, or No on the question).
//
// Scene paths (for taps): AdOverlay/Rewarded (close, cta, countdown,
// confirm, confirm/yes, confirm/no), AdOverlay/Interstitial (close, cta,
// wait), AdOverlay/Banner/ad, AdOverlay/MRec. Inactive while not shown; the
// whole overlay is inactive (and costs a frame nothing) while no ad shows.
//
// Every call and event goes to the host journal ("sdk" and "sdkCallback"
// entries with "sdk": "MaxSdk").
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "engine/sdk/MaxSdkSettings.h"

namespace engine::sdk {

class MaxSdk {
public:
    enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

    // Sizes of the views in density-independent points.
    static constexpr float kBannerWidthDp = 320, kBannerHeightDp = 50;
    static constexpr float kMRecWidthDp = 300, kMRecHeightDp = 250;

    // --- Start-up ---
    static void SetSdkKey(const std::string& sdkKey);
    // OnSdkInitializedEvent after the latency; without an SDK key it
    // reports isSuccessfullyInitialized false and loads keep failing.
    static void InitializeSdk();
    // The initialised event has been raised successfully.
    static bool IsInitialized();
    // The desktop has none: logged and journalled.
    static void ShowMediationDebugger();

    // --- Rewarded ---
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    // Not ready, another full-screen ad on screen or a failed display:
    // OnAdDisplayFailedEvent (FullscreenAdNotReady, FullscreenAdAlreadyShowing,
    // AdDisplayFailed).
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");

    // --- Interstitial ---
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                 const std::string& customData = "");

    // --- Banner: a strip the width of the screen (background colour,
    // transparent by default) with the 320 x 50 point ad in it. Creating
    // starts its load; it shows once shown and loaded. One banner view at
    // a time: creating another unit's banner replaces it. ---
    static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    // A banner whose last load failed loads again.
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);

    // --- MREC (medium rectangle, 300 x 250 points): x and y are its top left
    // corner in density-independent points from the screen's top left
    // (screen pixels = points x the profile's screenDensity). Creating an
    // existing unit again moves it, hides it and loads a new ad. One MREC
    // view at a time. ---
    static void CreateMRec(const std::string& adUnitId, float x, float y);
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void UpdateMRecPosition(const std::string& adUnitId, float x, float y);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);

    // --- The desktop stand-in itself ---
    // The desktop host calls this at start with the profile's "ads" object,
    // its screen density and the profile's path (for the log): values out
    // of range are logged with the field and replaced. Fills are drawn anew
    // from the seed.
    static void Configure(const MaxSdkSettings& settings, float screenDensity = 3, const std::string& source = "");
    static MaxSdkSettings settings();
    static float screenDensity();

    // Who closes full-screen ads: a person (the window, tests that tap), or
    // the headless player: Watch waits out the countdown (or the close
    // delay) and closes, Skip closes at once and confirms.
    enum class Viewer { Person, Watch, Skip };
    static void SetViewer(Viewer viewer);
    static Viewer viewer();

    // What latencies are measured on: the wall clock (the window; the
    // default), or the frames' real time (Time::realtimeSinceStartup, as
    // headless runs and tests advance it): then the event thread raises the
    // events due by a frame during that frame's start (before Update) and
    // the frame waits for them, so runs are repeatable. Set it before the
    // first load.
    enum class Clock { Wall, Frames };
    static void SetClock(Clock clock);

    // Blocks until the event thread has raised every event decided so far
    // (Frames clock: every event due by the last frame); false after
    // `timeoutMs`. For tests and scripts.
    static bool Flush(int timeoutMs = 5000);
};

}  // namespace engine::sdk
