// The ad SDK stand-in's part in a run of the game executable:
// `--ads watch|skip|fail|none` and the `--show-ad KIND` debug flag.
//   watch  the headless player waits out a full-screen ad's countdown and
//          closes it (the reward is granted); the headless default;
//   skip   it closes at once and confirms (no reward);
//   fail   every full-screen show fails to display;
//   none   every load fails with no fill.
// In the window a person closes ads; fail and none apply there too.
#pragma once
#include <string>

#include "app/Options.h"

namespace morvelith {

// Every run, after the host has configured the SDK: fail and none.
void ApplyAdsFlag(const Options& options);
// Headless runs and the bot: latencies on the frames' clock and the
// headless player (watch unless --ads skip).
void UseHeadlessAdPlayer(const Options& options);
// `--show-ad rewarded|interstitial|banner|mrec`: initialises the SDK with a
// debug key and shows one ad of that kind as soon as it has loaded (the
// banner at the bottom, the MREC in the middle), printing its events as
// "ad: Rewarded.OnAdHiddenEvent" lines. For looking at the ads before the
// game asks for them.
void StartDebugAd(const std::string& kind);

}  // namespace morvelith
