// How the desktop ad SDK stand-in behaves: the "ads" object of the device
// profile (DeviceProfile), so a tester can make ads scarce, slow or failing
// without rebuilding, e.g.
//   "ads": {"fillRate": 0.5, "latencyMs": 1500, "errorRate": 0.1, "seed": 7, "countdownSeconds": 3}
// Absent members keep the values below: every load fills within a quarter
// of a second and a rewarded video earns its reward after five seconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

namespace engine::sdk {

struct MaxSdkSettings {
    // Chance (0 to 1) that a load which met no error fills; the rest fail
    // with NoFill (204).
    double fillRate = 1;
    // Chance (0 to 1) that a load fails with one of `errorCodes` (drawn
    // evenly) before the fill is drawn.
    double errorRate = 0;
    std::vector<int> errorCodes = {-1000, -1001, -1009};
    // Chance (0 to 1) that showing a ready full-screen ad fails to display
    // (AdDisplayFailed, -4205); the ad is used up.
    double displayFailRate = 0;
    // Milliseconds from a load (or InitializeSdk) to its event.
    int latencyMs = 250;
    // Seed of the draws above; the same seed and calls give the same fills.
    uint64_t seed = 1;
    // Seconds a rewarded video must play before closing earns the reward.
    float countdownSeconds = 5;
    // Seconds before the interstitial's close button shows.
    float interstitialCloseSeconds = 2;
    // What the ads' info reports.
    std::string networkName = "Desktop Demo Network";
    std::string countryCode = "US";
    // US dollars per impression.
    double rewardedRevenue = 0.012;
    double interstitialRevenue = 0.006;
    double bannerRevenue = 0.0004;
    double mrecRevenue = 0.0009;

    ENGINE_JSON_FIELDS(MaxSdkSettings, fillRate, errorRate, errorCodes, displayFailRate, latencyMs, seed,
                       countdownSeconds, interstitialCloseSeconds, networkName, countryCode, rewardedRevenue,
                       interstitialRevenue, bannerRevenue, mrecRevenue)
};

}  // namespace engine::sdk
