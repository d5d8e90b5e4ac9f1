/*
 * Starts the app's ad networks through one adapter, keeps ads loaded, and shows banner, rewarded,
 * interstitial, splash and native ads with their tracking and counters. PreProcess may come first
 * and offers an early splash from the stored or local configuration; InitAd then builds the
 * adapter, replays a banner wish made earlier, starts the preload loops and stores the first
 * network's configuration for the next start. Until InitAd has set adAdapterInstance, shows with a
 * listener answer with an error and availability checks answer false. Rewarded and interstitial
 * shows hand the adapter a wrapped listener, which runs the close actions, preloads again if
 * configured and clears the show flag.
 */
#include "game/ads/AdManager.h"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/json/JsonMapping.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdConstant.h"
#include "game/ads/CompositeAdAdapter.h"
#include "game/ads/NativeADSizeCalc.h"
#include "game/ads/PercentAdAdapter.h"
#include "game/ads/ReenterAd.h"
#include "game/ads/RewardAdCloseHandler.h"
#include "game/ads/SplashApplicationStateListener.h"
#include "game/config/AppConfig.h"
#include "game/config/GameConfigHelper.h"
#include "game/frame/GameUtils.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.ad.AdManager", VeskGames::ad::AdManager);

namespace VeskGames::ad {

using Config::AdConfig;
using engine::PlayerPrefs;
using Tracking::DataTrackingManager;
using Tracking::TrackParameters;

namespace {

// The text goes out as a parameter value in TrackCheck, so its spelling is part of the tracked
// data.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Runs `f`; an exception is logged as an error and goes no further.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        engine::Log::Error(std::string(what) + ": unknown exception");
    }
}

// Each action is guarded on its own, so one that throws does not keep the later ones from running;
// empty entries are skipped. The loop walks the live vector, so an action must not add to or
// remove from the chain it runs in.
void RunChain(const char* what, const std::vector<AdManager::Action>& chain) {
    for (const auto& a : chain)
        if (a) Guarded(what, a);
}

// Keeps the length of the current run of equal answers. With last true and count 2, another true
// gives 3, and a false after it gives 1. The comparison has to come before last is overwritten.
void Count(bool answer, bool& last, int& count) {
    count = answer == last ? count + 1 : 1;
    last = answer;
}

void TrackCheck(const char* event, const char* answerKey, bool answer, int count) {
    const TrackParameters parameters{{answerKey, TrueFalse(answer)}, {"numCount", engine::ToString(count)}};
    DataTrackingManager::Instance()->trackEvent(event, &parameters, nullptr);
}

void Track(const char* event) { DataTrackingManager::Instance()->trackEvent(event, nullptr, nullptr); }

// A key not stored yet counts from 0, so the first call stores 1.
void Increment(const char* key) { PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1); }

std::string PointText(engine::Vector2 p) { return engine::Concat("(", p.x, ", ", p.y, ")"); }

// The listener a show hands the adapter: a copy of the caller's (a listener
// given twice is wrapped once per show) that runs `afterClose` after the
// caller's close, and `ended` after every way the ad ends: closed,
// dismissed, or an error (none ready, a display failure), so the show flag
// never stays set.
std::shared_ptr<AdShowListener> WrapShow(const std::shared_ptr<AdShowListener>& listener,
                                         std::function<void(AdInfo*)> afterClose, std::function<void()> ended) {
    auto shown = listener ? std::make_shared<AdShowListener>(*listener) : std::make_shared<AdShowListener>();
    // The capture copies the caller's callback before the assignment replaces it, so the new
    // callback calls the old one and not itself. The order is the caller's close, then afterClose,
    // then ended; since the caller's part is guarded, an exception there does not stop the other
    // two.
    shown->onCloseListener = [afterClose, ended, close = shown->onCloseListener](const std::string& codeID,
                                                                                AdInfo* info) {
        if (close) Guarded("AdShowListener onClose", [&] { close(codeID, info); });
        afterClose(info);
        ended();
    };
    // A dismissal runs ended but not afterClose, so the close actions belong to a real close only.
    // An adapter that reports both for one show runs ended twice, so ended must bear being
    // repeated.
    shown->onDissmissListener = [ended, dismiss = shown->onDissmissListener](const std::string& codeID) {
        if (dismiss) Guarded("AdShowListener onDissmiss", [&] { dismiss(codeID); });
        ended();
    };
    shown->onErrorListener = [ended, error = shown->onErrorListener](const std::string& codeID,
                                                                     const std::string& message) {
        if (error) Guarded("AdShowListener onError", [&] { error(codeID, message); });
        ended();
    };
    return shown;
}

}  // namespace

// --- Stored configuration ---

std::optional<AdConfig> AdManager::LoadPlayerPrefsConfig() {
    // Nothing stored is the normal case of a first start and gives null without a log line. Text
    // that does not parse, is no object or does not map is logged and gives null too, so
    // PreProcess falls back to the local configuration in both cases.
    const std::string text = PlayerPrefs::GetString(SAVE_CONFIG_NAME, "");
    if (text.empty()) return std::nullopt;
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        AdConfig config;
        engine::json::FromJson(j, config, SAVE_CONFIG_NAME);
        return config;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("解析本地广告配置出错") + e.what());
        return std::nullopt;
    }
}

void AdManager::SaveConfig(const AdConfig& config) {
    PlayerPrefs::SetString(SAVE_CONFIG_NAME, engine::json::Serialize(config));
}

// --- Start-up ---

void AdManager::PreProcess() {
    // Once the adapter exists, InitAd has made its own choice of configuration, and an early
    // splash would come too late.
    if (adAdapterInstance) return;
    firstAdConfig = LoadPlayerPrefsConfig();
    if (!firstAdConfig) firstAdConfig = Config::GameConfigHelper::GetLocalAdConfig();
    if (!firstAdConfig) return;
    // The action runs at most once, as the flag is set before the call. InitAd reads the same flag
    // and then leaves out its own splash. Without a preSplashAction the flag stays clear and the
    // splash is left to InitAd.
    if (!isFirstShowSplash && firstAdConfig->enableSplash && preSplashAction) {
        isFirstShowSplash = true;
        preSplashAction(firstAdConfig->splashID, firstAdConfig->app_id.value_or(""),
                        firstAdConfig->slot_id.value_or(""), firstAdConfig->adsourceId.value_or(""));
    }
}

void AdManager::InitAd(const std::optional<std::vector<AdConfig>>& adConfigs,
                       std::shared_ptr<Config::IGameConfig> config) {
    engine::Log::Info(engine::Concat("AdManager.InitAd: ", adConfigs ? adConfigs->size() : 0, " ad networks"));
    if (adAdapterInstance) {
        // Two adapters would load twice as often; the first one stays.
        engine::Log::Warning("AdManager.InitAd: the ad networks were started already; the adapter stays");
        return;
    }
    // Set before the preload loops start, because they read the interval from it.
    gameConfig = std::move(config);
    std::shared_ptr<IAdapterFactory> factory;
    const auto* app = BuildTools::Config::AppConfig::Instance();
    // A load type other than 0 decides alone. With 0 the isPercentADChose switch picks between
    // percent and composite, and with no app configuration at all it is composite.
    if (app && app->adLoadTypeEnum != 0) factory = AdConstant::GetAdapterFactory(app->adLoadTypeEnum);
    else if (app && app->isPercentADChose) factory = std::make_shared<PercentAdAdapter>();
    else factory = std::make_shared<CompositeAdAdapter>();
    const std::optional<std::vector<AdConfig>> used = factory->Init(adConfigs);
    // Null leaves adAdapterInstance unset, so a later InitAd can still start the networks. An
    // empty list is different: the adapter stays and preloads, but there is no first network to
    // store or to take splash settings from.
    if (!used) return;
    // The adapter must be in place before the next two calls, which pass nothing on without one. A
    // showBannerAd made before this point has only left needShowBanner set, and is carried out
    // here.
    adAdapterInstance = factory->GetAdapter();
    if (needShowBanner) showBannerAd();
    preloadAd();
    if (used->empty()) return;
    // Stored so that PreProcess of the next start can offer the splash before any configuration
    // list has arrived.
    firstAdConfig = used->front();
    SaveConfig(*firstAdConfig);
    if (firstAdConfig->enableSplash) {
        if (!isFirstShowSplash) showSplash();
        if (firstAdConfig->enableReenterAd)
            ReenterAd::Instance()->StateListener = std::make_shared<SplashApplicationStateListener>();
    }
}

// --- Banner ---

void AdManager::showBannerAd() {
    // The wish is recorded even without an adapter; hideBanner clears it again, so a banner hidden
    // before InitAd does not appear there.
    needShowBanner = isShowBanner = true;
    if (adAdapterInstance) adAdapterInstance->showBannerAd(0, 0, false, std::make_shared<AdShowListener>());
}

void AdManager::hideBanner() {
    needShowBanner = isShowBanner = false;
    if (adAdapterInstance) adAdapterInstance->hideBanner();
}

// --- Preloading ---

int AdManager::AdLoadInterval() const { return gameConfig ? gameConfig->getAdLoadInterval() : 4; }
bool AdManager::PreloadBeforeShow() const { return gameConfig && gameConfig->shouldPreloadAdBeforeShow(); }
bool AdManager::PreloadAfterClose() const { return gameConfig && gameConfig->shouldPreloadAdAfterClose(); }
bool AdManager::PreLoadBeforeCheck() const { return gameConfig && gameConfig->shouldPreLoadBeforeCheck(); }

// Every load gets a listener nobody else holds. The periodic preload finds
// the ad ready nearly every time and keeps nothing, so the previous one is
// handed out again instead of a new one every few seconds.
std::shared_ptr<AdLoadListener> AdManager::FreshLoadListener(std::shared_ptr<AdLoadListener>& slot) {
    // A count of 1 means only the slot holds the listener, so no load is still using it. A higher
    // count means somebody kept it; that holder keeps the old object and the slot moves on to a
    // new one.
    if (!slot || slot.use_count() > 1) slot = std::make_shared<AdLoadListener>();
    return slot;
}

void AdManager::doPreloadReward(bool isIgnoreReady) {
    if (!adAdapterInstance) return;
    if (isIgnoreReady) engine::Log::Info("doPreloadReward isIgnoreReady");
    adAdapterInstance->preloadRewardVideoAd(true, FreshLoadListener(rewardLoadListener_), isIgnoreReady);
}

void AdManager::doPreloadInterstitial(bool isIgnoreReady) {
    if (!adAdapterInstance) return;
    if (isIgnoreReady) engine::Log::Info("doPreloadInterstitial isIgnoreReady");
    adAdapterInstance->preloadInterstitialAd(1080, 1920, true, FreshLoadListener(interstitialLoadListener_),
                                             isIgnoreReady);
    // Image interstitials have no loop of their own; each interstitial preload asks for both
    // kinds.
    adAdapterInstance->preloadImageInterstitialAd(isIgnoreReady);
}

engine::Routine AdManager::InterstitialRoutine() {
    for (;;) {
        engine::Log::Info("preload Interstitial video!");
        doPreloadInterstitial(false);
        // Read anew on each round, so a changed interval counts from the next wait. With 4, a
        // preload is asked for about every four seconds; ads already loaded are respected, since
        // the loop passes false for isIgnoreReady.
        const int interval = AdLoadInterval();
        if (interval <= 0) co_return;
        co_await engine::WaitForSeconds(float(interval));
    }
}

engine::Routine AdManager::RewardRoutine() {
    for (;;) {
        engine::Log::Info("preload reward video!");
        doPreloadReward(false);
        const int interval = AdLoadInterval();
        if (interval <= 0) co_return;
        co_await engine::WaitForSeconds(float(interval));
    }
}

// Starts the two repeating loops, unlike the overload with a flag, which loads once. Each call
// adds loops beside those already running; InitAd gets here once, as it turns back when an adapter
// exists.
void AdManager::preloadAd() {
    if (!adAdapterInstance) return;
    preloadInterstitialAd();
    preloadRewardAd();
}

void AdManager::preloadInterstitialAd() {
    if (adAdapterInstance) StartCoroutine(InterstitialRoutine());
}

void AdManager::preloadRewardAd() {
    if (adAdapterInstance) StartCoroutine(RewardRoutine());
}

// A single load on demand, done only if the configuration allows manual loading; without a
// configuration it does nothing.
void AdManager::preloadAd(bool ignoreReady) {
    if (!adAdapterInstance || !gameConfig || !gameConfig->shouldOpenADManualLoad()) return;
    doPreloadReward(ignoreReady);
    doPreloadInterstitial(ignoreReady);
}

// --- Rewarded video ---

void AdManager::ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    // The caller still hears an ending, with an empty code ID. Nothing is tracked or counted, and
    // the show flag is not touched.
    if (!adAdapterInstance) {
        if (listener) listener->onError("", kNoAdReady);
        return;
    }
    if (PreloadBeforeShow()) {
        doPreloadInterstitial(false);
        doPreloadReward(false);
    }
    engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(PreloadAfterClose()));
    // The adapter may keep the callbacks for as long as it likes, so they hold this handle and
    // test it before each use of the manager.
    engine::Ref<AdManager> self = this;
    auto shown = WrapShow(
        listener,
        [self](AdInfo* info) {
            // One guard covers both steps: if CloseHandler throws, the rewardCloseAction chain is
            // skipped, but ended still runs afterwards and clears the flag.
            Guarded("RewardAdCloseHandler", [&] {
                RewardAdCloseHandler::Instance()->CloseHandler(info);
                if (self) RunChain("rewardCloseAction", self->rewardCloseAction);
            });
        },
        [self] {
            if (!self) return;
            if (self->PreloadAfterClose()) {
                engine::Log::Info("preload after close!");
                self->doPreloadReward(false);
            }
            self->isShowReward = false;
        });
    // Must be set before the adapter is called. An adapter that fails at once calls onError inside
    // showRewardVideo, and setting the flag after that would leave it set with no ad on screen.
    isShowReward = true;
    RunChain("rewardShowAction", rewardShowAction);
    Track("RewardVideo_ReqeustShow");
    adAdapterInstance->showRewardVideo(shown, position);
    // Counts requests handed to the adapter, including those that end in an error.
    Increment(kRewardShowCount);
}

// --- Interstitials ---

std::shared_ptr<AdShowListener> AdManager::ShowInterstitialReady(std::shared_ptr<AdShowListener> listener,
                                                                 const std::string&) {
    if (PreloadBeforeShow()) {
        doPreloadInterstitial(false);
        doPreloadReward(false);
    }
    engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(PreloadAfterClose()));
    engine::Ref<AdManager> self = this;
    auto shown = WrapShow(
        listener,
        [self](AdInfo*) {
            if (self) RunChain("interstitialCloseAction", self->interstitialCloseAction);
        },
        [self] {
            if (!self) return;
            if (self->PreloadAfterClose()) {
                engine::Log::Info("preload after close!");
                self->doPreloadInterstitial(false);
            }
            self->isShowInterstitial = false;
        });
    isShowInterstitial = true;
    RunChain("interstitialShowAction", interstitialShowAction);
    return shown;
}

void AdManager::ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!adAdapterInstance) {
        if (listener) listener->onError("", kNoAdReady);
        return;
    }
    auto shown = ShowInterstitialReady(std::move(listener), position);
    Track("Interstitial_RequestShow");
    adAdapterInstance->showInterstitialAd(shown, position);
    Increment(kInterstitialShowCount);
}

void AdManager::ShowImageInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    if (!adAdapterInstance) {
        if (listener) listener->onError("", kNoAdReady);
        return;
    }
    auto shown = ShowInterstitialReady(std::move(listener), position);
    Track("ImageInterstitial_RequestShow");
    adAdapterInstance->showImageInterstitialAd(shown, position);
    Increment(kImageInterstitialShowCount);
}

// --- Availability ---

bool AdManager::canShowRewardAd(bool trackingEvent) {
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowRewardAd();
    Count(can, isLastRewardCanShow, rewardShowCount);
    // A check without tracking still lengthens the run of equal answers, but sends no event and
    // starts no load. After a run of 2, one silent equal answer makes the next tracked equal one
    // report 4.
    if (!trackingEvent) return can;
    // The load serves a later check; this call returns the answer taken before it, even if an ad
    // becomes ready at once.
    if (!can && PreLoadBeforeCheck()) doPreloadReward(false);
    TrackCheck("CanShowReward", "canShow", can, rewardShowCount);
    return can;
}

bool AdManager::canShowHighRewardAdPrice(float price, bool trackingEvent) {
    if (!adAdapterInstance) return false;
    // The adapter judges the price. This check keeps its own run of answers, apart from
    // canShowRewardAd, while the preload below is the ordinary rewarded one and carries no price.
    const bool can = adAdapterInstance->canShowHighRewardAdPrice(price);
    Count(can, isLastHighRewardCanShow, rewardHighShowCount);
    if (!trackingEvent) return can;
    if (!can && PreLoadBeforeCheck()) doPreloadReward(false);
    TrackCheck("canShowHighReward", "canShowHighReward", can, rewardHighShowCount);
    return can;
}

bool AdManager::canShowHighInterstitialAdPrice(float price, bool trackingEvent) {
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowHighInterstitialAdPrice(price);
    Count(can, isLastHighInterstitialCanShow, interstitialHighShowCount);
    if (!trackingEvent) return can;
    if (!can && PreLoadBeforeCheck()) doPreloadInterstitial(false);
    TrackCheck("canShowHighInterstitial", "canShowHighInterstitial", can, interstitialHighShowCount);
    return can;
}

bool AdManager::canShowInterstitialAd() {
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowInterstitialAd();
    Count(can, isLastInterstitialCanShow, interstitialShowCount);
    TrackCheck("CanShowInterstitial", "canShow", can, interstitialShowCount);
    if (!can && PreLoadBeforeCheck()) doPreloadInterstitial(false);
    return can;
}

bool AdManager::canShowImageInterstitialAd() {
    if (!adAdapterInstance) return false;
    const bool can = adAdapterInstance->canShowImageInterstitialAd();
    Count(can, isLastInterstitialCanShow, interstitialShowCount);
    TrackCheck("CanShowImageInterstitial", "canShow", can, interstitialShowCount);
    // doPreloadInterstitial asks for image interstitials as well, so it also serves this check.
    if (!can && PreLoadBeforeCheck()) doPreloadInterstitial(false);
    return can;
}

// --- Splash ---

void AdManager::showSplash() {
    const int64_t now = Utils::GameUtils::CurrentTimeMillis();
    // The current configuration's: the downloaded one once it has come,
    // not only the one the ads were started with.
    std::shared_ptr<Config::IGameConfig> current = Config::GameConfigHelper::GetRemoteConfig<Config::IGameConfig>();
    if (!current) current = gameConfig;
    const int minutes = current ? current->getReenterAdTime() : 3;
    // The first splash has no earlier time and passes. With 3 minutes, a splash at 1,000,000 ms
    // holds back another at 1,179,999 ms but not one at 1,180,000 ms. The minutes are widened to
    // 64 bits before multiplying.
    if (lastShowSplashTime && now - *lastShowSplashTime < int64_t(minutes) * Utils::GameUtils::MINUTE_IN_MILLIS)
        return;
    lastShowSplashTime = now;
    isFirstShowSplash = true;
    if (adAdapterInstance) adAdapterInstance->showSplash();
}

// --- Native ---

void AdManager::showNative(engine::Transform* rect, int bound, int style, const std::string& position,
                           engine::ui::Canvas* canvas) {
    if (!adAdapterInstance) return;
    // The arguments are kept before they are checked, so showLastNative can repeat the call. The
    // canvas is kept as passed: if it was null, the repeat searches the parents again.
    lastNativeRect = rect;
    _bound = bound;
    _style = style;
    _pos = position;
    lastNativeCanvas = canvas;
    isShowingNative = true;
    if (!rect) {
        engine::Log::Error("AdManager.showNative: no rectangle to place the native ad over");
        return;
    }
    // The search starts at the parent, not at the rectangle itself, and stops at the nearest
    // canvas.
    if (!canvas)
        for (engine::Transform* t = rect->parent(); t && !canvas; t = t->parent())
            canvas = t->gameObject()->GetComponent<engine::ui::Canvas>();
    if (!canvas) {
        engine::Log::Error("AdManager.showNative: " + rect->Path() + " is under no canvas");
        return;
    }
    const engine::Vector2 point = canvas->WorldToScreenPoint(rect->position());
    const int sw = engine::Screen::width, sh = engine::Screen::height;
    // A point off the screen is only logged; the ad is still placed.
    if (point.x < 0 || point.y < 0 || std::fabs(point.x) > float(sw) || std::fabs(point.y) > float(sh))
        engine::Log::Error(std::string(NativeADSizeCalc::kPlaceError) + PointText(point));
    const int h = int(std::floor(rect->rectSize().y * canvas->scaleFactor()));
    // The point's y counts up from the bottom and the ad's top down from the upper edge. On a
    // screen 1920 high, a point at y 400 and a height of 300 give 1920 - 400 - 150 = 1370. Only
    // the top follows the rectangle; left, width and height come from the calculator.
    const int top = int(std::floor(float(sh) - point.y - float(h / 2)));
    NativeADSizeCalc* calc = NativeADSizeCalc::Instance();
    const int width = calc->GetNaiveWidth(), height = calc->GetNativeHeight(), left = calc->GetNativeLeft();
    engine::Log::Info(engine::Concat(">>>>>top", top, ">>>>>left", left, ">>>>>width", width, ">>>>>height", height,
                                     "\n>>>>>screenPos", PointText(point)));
    adAdapterInstance->showNative(float(left + bound), float(top + bound), float(width - bound),
                                  float(height - bound), position);
}

void AdManager::showLastNative() {
    // Passes the kept values back in, so showNative stores them over themselves. A null rectangle
    // ends in its error message, with nothing sent to the adapter.
    showNative(lastNativeRect.get(), _bound, _style, _pos, lastNativeCanvas.get());
}

void AdManager::hideNative() {
    if (!adAdapterInstance) return;
    adAdapterInstance->hideNative();
    isShowingNative = false;
}

}  // namespace VeskGames::ad
