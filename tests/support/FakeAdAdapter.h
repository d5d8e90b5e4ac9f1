// An ad network that always has a video: the ad manager's only adapter in
// tests that need a rewarded video to close, and a leaf of the combinators
// in their tests. Every call is recorded ("showRewardVideo Card", ...);
// with `closeAtOnce` false a show waits for CloseLast(); a show while not
// ready answers onError, as every adapter does when nothing is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"

namespace testsupport {

class FakeAdAdapter : public VeskGames::ad::IAdAdapter {
public:
    using Listener = std::shared_ptr<VeskGames::ad::AdShowListener>;
    using LoadListener = std::shared_ptr<VeskGames::ad::AdLoadListener>;

    // Makes one and gives it to the ad manager in place of any other.
    static std::shared_ptr<FakeAdAdapter> Install() {
        auto fake = std::make_shared<FakeAdAdapter>();
        VeskGames::ad::AdManager::Instance()->adAdapterInstance = fake;
        return fake;
    }
    // A leaf whose configuration is `c` (enable flags, ids, weight).
    static std::shared_ptr<FakeAdAdapter> With(VeskGames::Config::AdConfig c) {
        auto fake = std::make_shared<FakeAdAdapter>();
        fake->config = std::move(c);
        return fake;
    }

    bool ready = true;  // every kind; the three below per kind
    bool rewardReady = true, interstitialReady = true, imageReady = true;
    bool closeAtOnce = true;
    int rewardShows = 0, interstitialShows = 0;
    VeskGames::Config::AdConfig config;
    std::vector<std::string> calls;
    std::vector<Listener> pending;
    std::vector<float> lastNative;  // x, y, width, height of the last showNative

    int Called(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    void init(const std::string&, const std::string&, const VeskGames::Config::AdConfig& c) override {
        config = c;
        calls.push_back("init");
    }
    void preloadRewardVideoAd(bool, LoadListener, bool) override { calls.push_back("preloadRewardVideoAd"); }
    void preloadInterstitialAd(int, int, bool, LoadListener, bool) override { calls.push_back("preloadInterstitialAd"); }
    void preloadImageInterstitialAd(bool) override { calls.push_back("preloadImageInterstitialAd"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void showBannerAd(int, int, bool, Listener) override { calls.push_back("showBannerAd"); }
    bool canShowRewardAd() override { return ready && rewardReady; }
    bool canShowInterstitialAd() override { return ready && interstitialReady; }
    bool canShowImageInterstitialAd() override { return ready && imageReady; }
    bool canShowHighInterstitialAdPrice(float) override { return ready && interstitialReady; }
    bool canShowHighRewardAdPrice(float) override { return ready && rewardReady; }
    void showNative(float x, float y, float w, float h, const std::string&) override {
        calls.push_back("showNative");
        lastNative = {x, y, w, h};
    }
    void hideNative() override { calls.push_back("hideNative"); }
    void showSplash() override { calls.push_back("showSplash"); }
    const VeskGames::Config::AdConfig* getConfig() override { return &config; }

    void showRewardVideo(Listener l, const std::string& position) override {
        calls.push_back("showRewardVideo " + position);
        ++rewardShows;
        Show(std::move(l), canShowRewardAd());
    }
    void showInterstitialAd(Listener l, const std::string& position) override {
        calls.push_back("showInterstitialAd " + position);
        ++interstitialShows;
        Show(std::move(l), canShowInterstitialAd());
    }
    void showImageInterstitialAd(Listener l, const std::string& position) override {
        calls.push_back("showImageInterstitialAd " + position);
        ++interstitialShows;
        Show(std::move(l), canShowImageInterstitialAd());
    }
    // The last video shown ends paid (close, then dismiss, as the MAX
    // network reports it), or left early (dismiss alone).
    void CloseLast() {
        if (pending.empty()) return;
        auto l = pending.back();
        pending.pop_back();
        l->onClose("fake", nullptr);
        l->onDissmiss("fake");
    }
    void DismissLast() {
        if (pending.empty()) return;
        auto l = pending.back();
        pending.pop_back();
        l->onDissmiss("fake");
    }

private:
    void Show(Listener l, bool can) {
        if (!l) return;
        if (!can) {
            l->onError("fake", VeskGames::ad::kNoAdReady);
            return;
        }
        if (closeAtOnce) l->onClose("fake", nullptr);
        else pending.push_back(std::move(l));
    }
};

}  // namespace testsupport
