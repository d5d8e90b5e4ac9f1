#include "game/ads/AdManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Text.h"

ENGINE_REGISTER_COMPONENT_AS("VeskGames.ad.AdManager", VeskGames::ad::AdManager);

namespace VeskGames::ad {

namespace {

template <class Can>
IAdAdapter* First(const std::vector<std::shared_ptr<IAdAdapter>>& adapters, Can can) {
    for (const auto& a : adapters)
        if (a && can(*a)) return a.get();
    return nullptr;
}

std::shared_ptr<AdShowListener> OrEmpty(std::shared_ptr<AdShowListener> listener) {
    return listener ? listener : std::make_shared<AdShowListener>();
}

}  // namespace

bool AdManager::canShowRewardAd(bool) {
    return First(adapters, [](IAdAdapter& a) { return a.canShowRewardAd(); }) != nullptr;
}

bool AdManager::canShowInterstitialAd() {
    return First(adapters, [](IAdAdapter& a) { return a.canShowInterstitialAd(); }) != nullptr;
}

bool AdManager::canShowImageInterstitialAd() {
    return First(adapters, [](IAdAdapter& a) { return a.canShowImageInterstitialAd(); }) != nullptr;
}

void AdManager::ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    engine::Log::Info("ShowRewardBasedVideoWithKey " + position);
    if (IAdAdapter* a = First(adapters, [](IAdAdapter& x) { return x.canShowRewardAd(); }))
        a->showRewardVideo(OrEmpty(std::move(listener)));
}

void AdManager::ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    engine::Log::Info("ShowInterstitialWithKey " + position);
    if (IAdAdapter* a = First(adapters, [](IAdAdapter& x) { return x.canShowInterstitialAd(); }))
        a->showInterstitialAd(OrEmpty(std::move(listener)));
}

void AdManager::ShowImageInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
    engine::Log::Info("ShowImageInterstitialWithKey " + position);
    if (IAdAdapter* a = First(adapters, [](IAdAdapter& x) { return x.canShowImageInterstitialAd(); }))
        a->showImageInterstitialAd(OrEmpty(std::move(listener)));
}

void AdManager::InitAd(const std::optional<std::vector<Config::AdConfig>>& configs,
                       std::shared_ptr<Config::IGameConfig> config) {
    adConfigs = configs;
    gameConfig = std::move(config);
    engine::Log::Info(engine::Concat("AdManager.InitAd: ", adConfigs ? adConfigs->size() : 0, " ad networks"));
}

void AdManager::showBannerAd() { needShowBanner = true; }

void AdManager::hideNative() { nativeShowing_ = false; }

}  // namespace VeskGames::ad
