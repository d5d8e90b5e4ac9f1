// The ad network adapter over the MAX mediation SDK (engine::sdk::MaxSdk on
// the desktop): rewarded videos, interstitials, the bottom banner and a
// medium rectangle as the native ad. Loads are guarded by a busy flag per
// kind with a busy time-out (`loadTimeout`), load errors are counted and
// reported in batches ("RewardError", "InterstitialError") at most every
// `reportInterval` seconds, a failed banner is retried, and impressions
// and clicks go to the tracking manager. The SDK's events arrive on its
// own thread; all their effects are queued onto the main thread.
// Image interstitials, splash ads and the high-price checks are not
// served by this network.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/IAdAdapter.h"

namespace VeskGames::ad {

class MaxRewardCallback;
class MaxInterstitialCallback;
class MaxBannerCallback;

class MaxAdAdapter : public IAdAdapter {
public:
    static constexpr const char* kClassName = "MaxAdAdapter";

    Config::AdConfig _adConfig;
    bool initialized = false;
    std::shared_ptr<AdShowListener> rewardShowListener, interstitialShowListener;
    std::shared_ptr<AdLoadListener> rewardLoadListener, interstitialLoadListener;
    std::shared_ptr<MaxRewardCallback> _rewardCallback;  // only with enableReward
    std::string lastRewardPosition;
    std::shared_ptr<MaxInterstitialCallback> _interstitialCallback;  // only with enableInterstitial
    std::string lastInterstitialPosition;
    std::shared_ptr<MaxBannerCallback> _bannerCallback;  // only with enableBanner
    // Load errors since the last report, by ad unit id followed by the message.
    std::map<std::string, int> rewardErrorDic, interstitialErrorDic;
    std::optional<int64_t> lastSendErrorTime;  // epoch milliseconds; none before the first report

    MaxAdAdapter();
    ~MaxAdAdapter() override;

    void init(const std::string& appID, const std::string& appKey, const Config::AdConfig& config) override;
    void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) override;
    void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                               bool isIgnoreReady) override;
    void hideBanner() override;
    void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) override;
    void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    bool canShowRewardAd() override;
    bool canShowInterstitialAd() override;
    void showNative(float x, float y, float width, float height, const std::string& position) override;
    void hideNative() override;
    void showSplash() override {}
    bool canShowHighInterstitialAdPrice(float) override { return false; }
    bool canShowHighRewardAdPrice(float) override { return false; }
    const Config::AdConfig* getConfig() override { return &_adConfig; }
    bool canShowImageInterstitialAd() override { return false; }
    void showImageInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
    void preloadImageInterstitialAd(bool) override {}

    // The native ad's resting place in density-independent points: a
    // 300-point-wide ad centred on the screen, at the top of the template.
    static int GetNativeX();
    static int GetNativeY();

    // Chained into every load listener's error callback.
    void RewardErrorReport(const std::string& id, const std::string& message);
    void InterstitialErrorReport(const std::string& id, const std::string& message);
    // At the start of each preload: the counted errors as one batch.
    void SendErrorReport();
    // The banner again (the banner callback's retry).
    void ReshowBanner();

    // The SDK raises every unit's events to every network of it: each
    // adapter acts only on its own units' (the ids of its configuration).
    bool IsRewardUnit(const std::string& unit) const;
    bool IsInterstitialUnit(const std::string& unit) const;
    bool IsBannerUnit(const std::string& unit) const { return !unit.empty() && unit == _adConfig.bannerID; }

private:
    void CreateNative();
};

}  // namespace VeskGames::ad
