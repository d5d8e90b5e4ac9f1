#include "game/puzzle/PuzzleADManager.h"

#include <memory>

#include "engine/ComponentRegistry.h"
#include "game/ads/AdManager.h"
#include "game/puzzle/PuzzleTips.h"

ENGINE_REGISTER_COMPONENT(PuzzleADManager);

using VeskGames::ad::AdInfo;
using VeskGames::ad::AdManager;
using VeskGames::ad::AdShowListener;

namespace {

// `close` is called unchecked, so it must not be empty.
std::shared_ptr<AdShowListener> OnClose(std::function<void(AdInfo*)> close) {
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [close = std::move(close)](const std::string&, AdInfo* info) { close(info); };
    return listener;
}

void NoVideoTip() { ShowPuzzleTip("shipinshibai"); }

// Runs `f` once, at the first of the calls made on the copies.
std::function<void()> Once(std::function<void()> f) {
    auto cell = std::make_shared<std::function<void()>>(std::move(f));
    return [cell] {
        if (!*cell) return;
        auto run = std::move(*cell);
        *cell = nullptr;
        run();
    };
}

// An interstitial has no reward to wait for: it has done its part once it
// is closed or dismissed (the MAX network only ever dismisses), whichever
// comes first; one that could not be shown runs nothing.
std::shared_ptr<AdShowListener> OnFinished(std::function<void()> callback) {
    auto listener = std::make_shared<AdShowListener>();
    auto finish = Once(std::move(callback));
    listener->onCloseListener = [finish](const std::string&, AdInfo*) { finish(); };
    listener->onDissmissListener = [finish](const std::string&) { finish(); };
    return listener;
}

}  // namespace

bool PuzzleADManager::ShowRewardVideoBase(const std::string& position, std::function<void()> callback,
                                          std::function<void(AdInfo*)> priceCallback, bool needTips,
                                          std::function<void()> ended) {
    AdManager* ads = AdManager::Instance();
    auto end = Once(std::move(ended));
    if (ads->canShowRewardAd(true)) {
        failedShowCount = 0;
        auto listener = OnClose([callback, priceCallback, end](AdInfo* info) {
            if (callback) callback();
            if (priceCallback) priceCallback(info);
            end();
        });
        // Left early: no reward, but the video is over.
        listener->onDissmissListener = [end](const std::string&) { end(); };
        // Ready when asked, then not shown after all (the display failed):
        // the player hears it as for no video; nothing is granted.
        listener->onErrorListener = [needTips, end](const std::string&, const std::string&) {
            if (needTips) NoVideoTip();
            end();
        };
        ads->ShowRewardBasedVideoWithKey(listener, position);
        return true;
    }
    end();
    if (!needTips) return false;
    ++failedShowCount;
    NoVideoTip();
    return false;
}

bool PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void()> callback, bool needTips,
                                      std::function<void()> ended) {
    return ShowRewardVideoBase(position, std::move(callback), nullptr, needTips, std::move(ended));
}

bool PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void(AdInfo*)> priceCallback,
                                      bool needTips) {
    return ShowRewardVideoBase(position, nullptr, std::move(priceCallback), needTips);
}

// On false the callback is dropped, so a caller that must go on has to do so itself.
bool PuzzleADManager::ShowInterstitialVideo(const std::string& position, std::function<void()> callback) {
    AdManager* ads = AdManager::Instance();
    if (!ads->canShowInterstitialAd()) return false;
    ads->ShowInterstitialWithKey(OnFinished([callback] {
                                     if (callback) callback();
                                 }),
                                 position);
    return true;
}

// Works like ShowInterstitialVideo, but image interstitials have their own readiness check.
bool PuzzleADManager::ShowImageInterstitialVideo(const std::string& position, std::function<void()> callback) {
    AdManager* ads = AdManager::Instance();
    if (!ads->canShowImageInterstitialAd()) return false;
    ads->ShowImageInterstitialWithKey(OnFinished([callback] {
                                          if (callback) callback();
                                      }),
                                      position);
    return true;
}
