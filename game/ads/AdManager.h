// The single front door to advertising. Game code asks it whether a
// rewarded video or an interstitial can be shown, asks it to show one with
// a listener and a position name, shows and hides the banner and a native
// ad placed over a rectangle of the UI, and it shows a splash ad at start
// and when the app comes back to the foreground. Behind it sits one
// adapter, built by InitAd from the configured networks (a combinator,
// AdConstant). It keeps the adapter loaded (periodic preloading), wraps
// each show listener (a copy of it) to reset its own state, preload again
// and hand rewarded closes to the reward-ad close handler, reports show
// requests and availability checks to the tracking manager, counts the
// shows ("RewardShowCount", "InterstitialShowCount",
// "ImageInterstitialShowCount") and stores the configuration it started
// with ("ADManagerConfig") for the next start's early splash (PreProcess).
// Without an adapter every call does nothing and every check is false.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdLoadListener.h"
#include "game/ads/AdShowListener.h"
#include "game/ads/IAdAdapter.h"
#include "game/config/AdConfig.h"
#include "game/config/IGameConfig.h"
#include "game/frame/SingletonComponent.h"

namespace VeskGames::ad {

class AdManager : public VeskGames::Singleton::SingletonComponent<AdManager> {
public:
    static constexpr const char* SAVE_CONFIG_NAME = "ADManagerConfig";
    static constexpr const char* kRewardShowCount = "RewardShowCount";
    static constexpr const char* kInterstitialShowCount = "InterstitialShowCount";
    static constexpr const char* kImageInterstitialShowCount = "ImageInterstitialShowCount";

    using Action = std::function<void()>;
    using SplashAction = std::function<void(const std::string& splashID, const std::string& app_id,
                                            const std::string& slot_id, const std::string& adsourceId)>;

    std::shared_ptr<IAdAdapter> adAdapterInstance;
    std::shared_ptr<Config::IGameConfig> gameConfig;
    bool needShowBanner = false;
    bool isShowBanner = false;
    // From the show request until its close, dismiss or error.
    bool isShowReward = false;
    bool isShowInterstitial = false;
    // Each check's last answer and the length of the run of equal answers.
    bool isLastRewardCanShow = false;
    int rewardShowCount = 0;
    bool isLastHighRewardCanShow = false;
    int rewardHighShowCount = 0;
    bool isLastInterstitialCanShow = false;  // shared with the image-interstitial check
    int interstitialShowCount = 0;
    bool isLastHighInterstitialCanShow = false;
    int interstitialHighShowCount = 0;
    bool isFirstShowSplash = false;
    std::optional<Config::AdConfig> firstAdConfig;
    SplashAction preSplashAction;
    std::vector<Action> rewardShowAction, rewardCloseAction, interstitialShowAction, interstitialCloseAction;
    std::optional<int64_t> lastShowSplashTime;  // epoch milliseconds; none: the minimum date
    bool isShowingNative = false;
    engine::Ref<engine::Transform> lastNativeRect;
    int _bound = 0, _style = 0;
    std::string _pos;
    engine::Ref<engine::ui::Canvas> lastNativeCanvas;

    bool NeedShowBanner() const { return needShowBanner; }

    // --- Start-up ---
    // The early splash before the configuration arrives, for the host.
    void PreProcess();
    void SetPreSplashAction(SplashAction action) { preSplashAction = std::move(action); }
    void SetRewardShowAction(Action a) { rewardShowAction.push_back(std::move(a)); }
    void SetRewardCloseAction(Action a) { rewardCloseAction.push_back(std::move(a)); }
    void SetInterstitialShowAction(Action a) { interstitialShowAction.push_back(std::move(a)); }
    void SetInterstitialCloseAction(Action a) { interstitialCloseAction.push_back(std::move(a)); }
    // The stored configuration; none when absent or unreadable (logged).
    static std::optional<Config::AdConfig> LoadPlayerPrefsConfig();
    static void SaveConfig(const Config::AdConfig& config);
    // Once per run, with the first configuration; a second call keeps the
    // adapter in place.
    void InitAd(const std::optional<std::vector<Config::AdConfig>>& adConfigs,
                std::shared_ptr<Config::IGameConfig> config);

    // --- Banner ---
    void showBannerAd();
    void hideBanner();

    // --- Preloading ---
    // The two periodic loads (interstitial, then rewarded), every
    // getAdLoadInterval() seconds; once when it is 0 or less.
    void preloadAd();
    void preloadInterstitialAd();
    void preloadRewardAd();
    // One pass now, with manual loading switched on only.
    void preloadAd(bool ignoreReady);
    void preloadADIngoreReady() { preloadAd(true); }
    void doPreloadReward(bool isIgnoreReady);
    void doPreloadInterstitial(bool isIgnoreReady);

    // --- Showing (callers check availability first; a null listener gets
    // an empty one; the caller's listener itself is never changed) ---
    void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    void ShowImageInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
    // At most one per ReenterAdTime minutes.
    void showSplash();
    // A native ad over `rect` (its canvas found upwards when null), inset
    // by `bound` pixels.
    void showNative(engine::Transform* rect, int bound, int style, const std::string& position,
                    engine::ui::Canvas* canvas);
    void showLastNative();
    void hideNative();

    // --- Availability ---
    bool canShowRewardAd(bool trackingEvent);
    bool isRewardReady() { return canShowRewardAd(false); }
    bool canShowHighRewardAdPrice(float price, bool trackingEvent);
    bool canShowHighInterstitialAdPrice(float price, bool trackingEvent);
    bool canShowInterstitialAd();
    bool canShowImageInterstitialAd();

private:
    std::shared_ptr<AdShowListener> ShowInterstitialReady(std::shared_ptr<AdShowListener> listener,
                                                          const std::string& position);
    engine::Routine InterstitialRoutine();
    engine::Routine RewardRoutine();
    int AdLoadInterval() const;
    bool PreloadBeforeShow() const;
    bool PreloadAfterClose() const;
    bool PreLoadBeforeCheck() const;
    static std::shared_ptr<AdLoadListener> FreshLoadListener(std::shared_ptr<AdLoadListener>& slot);

    std::shared_ptr<AdLoadListener> rewardLoadListener_, interstitialLoadListener_;
};

}  // namespace VeskGames::ad
