#include "game/puzzle/PuzzleADManager.h"

#include <memory>

#include "engine/ComponentRegistry.h"
#include "game/ads/AdManager.h"
#include "game/frame/TipsManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"

ENGINE_REGISTER_COMPONENT(PuzzleADManager);

using VeskGames::ad::AdInfo;
using VeskGames::ad::AdManager;
using VeskGames::ad::AdShowListener;

namespace {

std::shared_ptr<AdShowListener> OnClose(std::function<void(AdInfo*)> close) {
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [close = std::move(close)](const std::string&, AdInfo* info) { close(info); };
    return listener;
}

}  // namespace

bool PuzzleADManager::ShowRewardVideoBase(const std::string& position, std::function<void()> callback,
                                          std::function<void(AdInfo*)> priceCallback, bool needTips) {
    AdManager* ads = AdManager::Instance();
    if (ads->canShowRewardAd(true)) {
        failedShowCount = 0;
        ads->ShowRewardBasedVideoWithKey(OnClose([callback, priceCallback](AdInfo* info) {
                                             if (callback) callback();
                                             if (priceCallback) priceCallback(info);
                                         }),
                                         position);
        return true;
    }
    if (!needTips) return false;
    ++failedShowCount;
    if (TipsManager* tips = TipsManager::Instance())
        tips->ShowTips(GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("shipinshibai"));
    return false;
}

bool PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void()> callback, bool needTips) {
    return ShowRewardVideoBase(position, std::move(callback), nullptr, needTips);
}

bool PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void(AdInfo*)> priceCallback,
                                      bool needTips) {
    return ShowRewardVideoBase(position, nullptr, std::move(priceCallback), needTips);
}

bool PuzzleADManager::ShowInterstitialVideo(const std::string& position, std::function<void()> callback) {
    AdManager* ads = AdManager::Instance();
    if (!ads->canShowInterstitialAd()) return false;
    ads->ShowInterstitialWithKey(OnClose([callback](AdInfo*) {
                                     if (callback) callback();
                                 }),
                                 position);
    return true;
}

bool PuzzleADManager::ShowImageInterstitialVideo(const std::string& position, std::function<void()> callback) {
    AdManager* ads = AdManager::Instance();
    if (!ads->canShowImageInterstitialAd()) return false;
    ads->ShowImageInterstitialWithKey(OnClose([callback](AdInfo*) {
                                          if (callback) callback();
                                      }),
                                      position);
    return true;
}
