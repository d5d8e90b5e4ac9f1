// An ad network that always has a video: the ad manager's only adapter in
// tests that need a rewarded video to close. Shows are counted; with
// `closeAtOnce` false the close waits for CloseLast().
#pragma once

#include <memory>
#include <vector>

#include "game/ads/AdManager.h"

namespace testsupport {

class FakeAdAdapter : public VeskGames::ad::IAdAdapter {
public:
    // Makes one and gives it to the ad manager in place of any other.
    static std::shared_ptr<FakeAdAdapter> Install() {
        auto fake = std::make_shared<FakeAdAdapter>();
        VeskGames::ad::AdManager::Instance()->adapters = {fake};
        return fake;
    }

    bool ready = true;
    bool closeAtOnce = true;
    int rewardShows = 0, interstitialShows = 0;

    bool canShowRewardAd() override { return ready; }
    bool canShowInterstitialAd() override { return ready; }
    bool canShowImageInterstitialAd() override { return ready; }
    void showRewardVideo(std::shared_ptr<VeskGames::ad::AdShowListener> l) override {
        ++rewardShows;
        Show(std::move(l));
    }
    void showInterstitialAd(std::shared_ptr<VeskGames::ad::AdShowListener> l) override {
        ++interstitialShows;
        Show(std::move(l));
    }
    void showImageInterstitialAd(std::shared_ptr<VeskGames::ad::AdShowListener> l) override {
        ++interstitialShows;
        Show(std::move(l));
    }
    void CloseLast() {
        if (pending.empty()) return;
        auto l = pending.back();
        pending.pop_back();
        l->onClose("fake", nullptr);
    }

    std::vector<std::shared_ptr<VeskGames::ad::AdShowListener>> pending;

private:
    void Show(std::shared_ptr<VeskGames::ad::AdShowListener> l) {
        if (closeAtOnce) l->onClose("fake", nullptr);
        else pending.push_back(std::move(l));
    }
};

}  // namespace testsupport
