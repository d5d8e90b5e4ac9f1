// The puzzle's front to the ad layer: every rewarded video of the puzzle is
// asked for here, so the "no video" tip and the failure count live in one
// place. The callback runs when the video closes (the reward is earned),
// never when it could not be shown or was left early; a video that was
// ready but failed to show gets the same tip as no video. `ended` runs once
// at every end of a rewarded video (after the callback when it paid; when
// it was left early, failed to show, or none was there), so a button that
// waits for its video is always released. The callback of an interstitial
// runs once it is closed or dismissed.
#pragma once

#include <functional>
#include <string>

#include "game/ads/AdInfo.h"
#include "game/frame/SingletonComponent.h"

class PuzzleADManager : public VeskGames::Singleton::SingletonComponent<PuzzleADManager> {
public:
    int failedShowCount = 0;

    bool ShowRewardVideoBase(const std::string& position, std::function<void()> callback,
                             std::function<void(VeskGames::ad::AdInfo*)> priceCallback, bool needTips,
                             std::function<void()> ended = nullptr);
    bool ShowRewardVideo(const std::string& position, std::function<void()> callback, bool needTips,
                         std::function<void()> ended = nullptr);
    bool ShowRewardVideo(const std::string& position, std::function<void(VeskGames::ad::AdInfo*)> priceCallback,
                         bool needTips);
    bool ShowInterstitialVideo(const std::string& position, std::function<void()> callback);
    bool ShowImageInterstitialVideo(const std::string& position, std::function<void()> callback);
};
