// The ads the SDK stand-in shows, as scene objects: the template
// "Sdk/AdOverlay" instantiated once as the root "AdOverlay" (a canvas
// sorted above every other, kept across scene loads). It is the view only:
// MaxSdk decides what shows and turns what the player does here into
// events. Main thread.
//
// The root is inactive whenever no ad is on screen, so an idle frame does
// not even walk it. A full-screen ad covers the screen with a raycast
// target and takes the keyboard (Escape: close, or No on the question).
#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/sdk/MaxSdk.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace engine::sdk::detail {

enum class AdKind { Rewarded, Interstitial, Banner, MRec };

// Screen pixels, origin top left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// A banner or MREC view as the SDK wants it shown.
struct AdViewState {
    std::string unit;
    bool visible = false;  // shown by the caller
    bool filled = false;   // has a loaded ad
    PixelRect strip;       // banner: the full-width strip behind the ad
    PixelRect ad;
    Color background = Color::clear();
};

class AdOverlay : public Component {
public:
    static constexpr const char* kTemplate = "Sdk/AdOverlay";
    static constexpr const char* kName = "AdOverlay";
    static constexpr int kSortingOrder = 32767;

    // The overlay, made on first use; null (logged) when its template is
    // missing or lacks a node the SDK needs.
    static AdOverlay* Get();
    // The overlay if it exists (no template load).
    static AdOverlay* Existing();

    // What the player did. `rewardEarned`: a rewarded video closed after
    // its countdown.
    std::function<void(AdKind, const std::string& unit, bool rewardEarned)> onClosed;
    std::function<void(AdKind, const std::string& unit)> onClicked;

    // `seconds`: the rewarded countdown or the interstitial's close delay.
    void ShowFullscreen(AdKind kind, const std::string& unit, float seconds, MaxSdk::Viewer viewer);
    bool fullscreenShowing() const { return showing_; }
    void SetView(AdKind kind, const AdViewState& view);

    void OnDestroy() override;

private:
    bool Bind();
    void UpdateActive();
    void OnCloseRewarded();
    void OnConfirm(bool yes);
    void OnCloseInterstitial();
    void Back();
    void EndFullscreen(AdKind kind, bool earned);
    void UpdateCountdown();
    void Place(Transform* t, const PixelRect& px, Vector2 originPx);
    Routine RewardedClock();
    Routine InterstitialClock();
    Routine Press(Ref<GameObject> target, Ref<GameObject> then);

    struct Nodes {
        Ref<GameObject> rewarded, rewardedClose, rewardedCta, confirm, yes, no;
        Ref<ui::Text> countdown;
        Ref<ui::Image> progress;
        Ref<GameObject> interstitial, interstitialClose, interstitialCta;
        Ref<ui::Text> wait;
        Ref<GameObject> banner, bannerAd, mrec;
    } n_;

    bool showing_ = false;
    AdKind kind_ = AdKind::Rewarded;
    std::string unit_;
    float total_ = 0, remaining_ = 0;
    bool earned_ = false;
    MaxSdk::Viewer viewer_ = MaxSdk::Viewer::Person;
    Coroutine clock_, press_;
    std::string bannerUnit_, mrecUnit_;
    bool bannerShown_ = false, mrecShown_ = false;
};

}  // namespace engine::sdk::detail
