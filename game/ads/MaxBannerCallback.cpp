/*
 * Turns banner events into log lines, tracking events and delayed retries. Create builds the
 * object, subscribes its handlers through the event queue and makes the scene object that runs the
 * timers. A failed load goes from OnBannerAdLoadFailedEvent through RunLater to ReloadBanner,
 * which asks the adapter to show the banner again. Subscriptions and waiting retries hold weak
 * references, so the caller has to keep the returned pointer for them to have an effect.
 */
#include "game/ads/MaxBannerCallback.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/MaxAdAdapter.h"
#include "game/ads/MaxBannerCallbackObj.h"
#include "game/ads/detail/MaxReport.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using engine::sdk::MaxAdInfo;
using engine::sdk::MaxErrorInfo;
using Events = engine::sdk::MaxSdkCallbacks::Banner;

namespace {
void Track(const char* name) { Tracking::DataTrackingManager::Instance()->trackEvent(name, nullptr, nullptr); }
}  // namespace

bool MaxBannerCallback::Owns(const std::string& unit) const { return _adAdapter->IsBannerUnit(unit); }

std::shared_ptr<MaxBannerCallback> MaxBannerCallback::Create(MaxAdAdapter* adapter, int loadTimeout) {
    auto self = std::make_shared<MaxBannerCallback>(adapter, loadTimeout);
    // The queue is a member of the object, so a handler holding a shared pointer to it could keep
    // the object alive through its own queue.
    std::weak_ptr<MaxBannerCallback> weak = self;
    using C = MaxBannerCallback;
    detail::MaxEventQueue& q = self->events_;
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnBannerAdLoadedEvent(unit); },
         Events::OnAdLoadedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxErrorInfo& e) { c.OnBannerAdLoadFailedEvent(unit, e); },
         Events::OnAdLoadFailedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnBannerAdClickedEvent(unit); },
         Events::OnAdClickedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnBannerAdExpandedEvent(unit); },
         Events::OnAdExpandedEvent);
    q.On(weak, [](C& c, const std::string& unit, const MaxAdInfo&) { c.OnBannerAdCollapsedEvent(unit); },
         Events::OnAdCollapsedEvent);
    engine::GameObject* go = engine::GameObject::Create("MaxBannerCallback");
    // Waiting retries run on this object, so it has to survive scene changes.
    engine::DontDestroyOnLoad(go);
    go->AddComponent<MaxBannerCallbackObj>();
    return self;
}

void MaxBannerCallback::OnBannerAdLoadedEvent(const std::string&) {
    engine::Log::Info("MaxBannerCallback OnBannerAdLoadedEvent");
    // No display event is subscribed for banners, so a successful load is what counts as a show.
    Track("Max_Banner_Show");
}

void MaxBannerCallback::OnBannerAdLoadFailedEvent(const std::string&, const MaxErrorInfo& error) {
    engine::Log::Info("MaxBannerCallback OnBannerAdLoadFailedEvent " + detail::CodeText(error));
    MaxBannerCallbackObj* runner = MaxBannerCallbackObj::Instance.get();
    // Without the scene object nothing can carry the delay, and this failure gets no retry.
    if (!runner) return;
    std::weak_ptr<MaxBannerCallback> weak = weak_from_this();
    runner->RunLater(float(loadTimeout), [weak] {
        if (auto self = weak.lock()) self->ReloadBanner();
    });
}

void MaxBannerCallback::ReloadBanner() {
    // Checked when the delay ends, not when the load failed: with loadTimeout 10, a banner
    // switched off at second 4 is not requested at second 10. IsInstantiated comes first so that
    // Instance is not called without a manager.
    if (AdManager::IsInstantiated() && AdManager::Instance()->isShowBanner) _adAdapter->ReshowBanner();
}

void MaxBannerCallback::OnBannerAdClickedEvent(const std::string&) {
    engine::Log::Info("MaxBannerCallback OnBannerAdClickedEvent");
    Track("Max_Banner_Click");
}

void MaxBannerCallback::OnBannerAdExpandedEvent(const std::string&) {
    engine::Log::Info("MaxBannerCallback OnBannerAdExpandedEvent");
}

void MaxBannerCallback::OnBannerAdCollapsedEvent(const std::string&) {
    engine::Log::Info("MaxBannerCallback OnBannerAdCollapsedEvent");
}

}  // namespace VeskGames::ad
