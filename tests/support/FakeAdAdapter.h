// An ad network that always has a video: the ad manager's only adapter in
// tests that need a rewarded video to close. Shows are counted; with
// `closeAtOnce` false the close waits for CloseLast(); a show while not
// `ready` answers onError, as every adapter does when nothing is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"

namespace testsupport {

class FakeAdAdapter : public VeskGames::ad::IAdAdapter {
public:
    using Listener = std::shared_ptr<VeskGames::ad::AdShowListener>;

    // Makes one and gives it to the ad manager in place of any other.
    static std::shared_ptr<FakeAdAdapter> Install() {
        auto fake = std::make_shared<FakeAdAdapter>();
        VeskGames::ad::AdManager::Instance()->adAdapterInstance = fake;
        return fake;
    }

    bool ready = true;
    bool closeAtOnce = true;
    int rewardShows = 0, interstitialShows = 0, rewardLoads = 0, interstitialLoads = 0;
    VeskGames::Config::AdConfig config;

    void init(const std::string&, const std::string&, const VeskGames::Config::AdConfig& c) override { config = c; }
    void preloadRewardVideoAd(bool, std::shared_ptr<VeskGames::ad::AdLoadListener>, bool) override { ++rewardLoads; }
    void preloadInterstitialAd(int, int, bool, std::shared_ptr<VeskGames::ad::AdLoadListener>, bool) override {
        ++interstitialLoads;
    }
    void hideBanner() override {}
    void showBannerAd(int, int, bool, Listener) override {}
    bool canShowRewardAd() override { return ready; }
    bool canShowInterstitialAd() override { return ready; }
    bool canShowImageInterstitialAd() override { return ready; }
    bool canShowHighInterstitialAdPrice(float) override { return ready; }
    bool canShowHighRewardAdPrice(float) override { return ready; }
    void showNative(float, float, float, float, const std::string&) override {}
    void hideNative() override {}
    void showSplash() override {}
    const VeskGames::Config::AdConfig* getConfig() override { return &config; }
    void preloadImageInterstitialAd(bool) override {}

    void showRewardVideo(Listener l, const std::string&) override {
        ++rewardShows;
        Show(std::move(l));
    }
    void showInterstitialAd(Listener l, const std::string&) override {
        ++interstitialShows;
        Show(std::move(l));
    }
    void showImageInterstitialAd(Listener l, const std::string&) override {
        ++interstitialShows;
        Show(std::move(l));
    }
    void CloseLast() {
        if (pending.empty()) return;
        auto l = pending.back();
        pending.pop_back();
        l->onClose("fake", nullptr);
    }

    std::vector<Listener> pending;

private:
    void Show(Listener l) {
        if (!ready) {
            if (l) l->onError("fake", VeskGames::ad::kNoAdReady);
            return;
        }
        if (closeAtOnce) l->onClose("fake", nullptr);
        else pending.push_back(std::move(l));
    }
};

}  // namespace testsupport
