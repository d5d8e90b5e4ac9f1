/*
 * Shows one full-screen ad at a time beside an optional banner and MREC, and turns button presses
 * into the onClicked and onClosed callbacks. Get builds the object once; Bind finds its nodes and
 * wires the buttons, so later methods work straight from n_. ShowFullscreen starts a coroutine
 * that counts remaining_ down, and the close buttons, Escape and simulated presses lead to
 * EndFullscreen, which resets the state before it reports. SetView handles the banner and MREC
 * independently of that. Both paths go through UpdateActive, which derives the root's active state
 * from three flags.
 */
#include "engine/sdk/detail/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::sdk::detail {

namespace {

// The Ref is on the heap and never deleted, so it stays usable while other statics are destroyed
// at exit.
Ref<AdOverlay>& Instance() {
    static Ref<AdOverlay>* r = new Ref<AdOverlay>();
    return *r;
}

// Seconds the headless player lets an ad show before it presses a button,
// so a run shows each state for a moment.
constexpr float kViewerPause = 0.25f;

}  // namespace

AdOverlay* AdOverlay::Existing() { return Instance().get(); }

// Instance is set only once Bind succeeds. A failed attempt destroys the half-built root and
// leaves Instance empty, so the next call tries again, and callers must handle null.
AdOverlay* AdOverlay::Get() {
    if (AdOverlay* o = Instance().get()) return o;
    TemplatePtr t = Resources::LoadTemplate(kTemplate);
    if (!t) {
        Log::Error(std::string("MaxSdk: the ad overlay template ") + kTemplate + " is missing; ads cannot show");
        return nullptr;
    }
    GameObject* root = Instantiate(t);
    if (!root) return nullptr;
    root->name = kName;
    DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<AdOverlay>();
    if (!overlay->Bind()) {
        DestroyImmediate(root);
        return nullptr;
    }
    overlay->UpdateActive();
    Instance() = overlay;
    return overlay;
}

// Failures are gathered in ok instead of returning at the first one, so a single run logs each
// missing node or component. Call it once per overlay, because each call adds the button listeners
// again.
bool AdOverlay::Bind() {
    Transform* root = transform();
    bool ok = true;
    auto node = [&](const char* path) -> GameObject* {
        Transform* t = root->Find(path);
        if (!t) {
            Log::Error(std::string(kTemplate) + ": the node " + path + " is missing");
            ok = false;
            return nullptr;
        }
        return t->gameObject();
    };
    auto button = [&](const char* path, std::function<void()> f) -> GameObject* {
        GameObject* go = node(path);
        if (!go) return nullptr;
        auto* b = go->GetComponent<ui::Button>();
        if (!b) {
            Log::Error(std::string(kTemplate) + ": " + path + " (Button): missing");
            ok = false;
            return go;
        }
        b->onClick.AddListener(std::move(f));
        return go;
    };
    auto text = [&](const char* path) -> ui::Text* {
        GameObject* go = node(path);
        auto* t = go ? go->GetComponent<ui::Text>() : nullptr;
        // Tests go too, because node has already logged the case where the node itself is missing.
        if (go && !t) {
            Log::Error(std::string(kTemplate) + ": " + path + " (Text): missing");
            ok = false;
        }
        return t;
    };
    Ref<AdOverlay> self(this);
    // The unit is read when the click happens, not when the listener is bound, so a banner whose
    // unit SetView has since changed reports the new one.
    auto clicked = [self](AdKind kind) {
        return [self, kind] {
            AdOverlay* o = self.get();
            if (!o || !o->onClicked) return;
            const std::string& unit = kind == AdKind::Banner ? o->bannerUnit_ : kind == AdKind::MRec ? o->mrecUnit_ : o->unit_;
            o->onClicked(kind, unit);
        };
    };

    n_.rewarded = node("Rewarded");
    n_.rewardedClose = button("Rewarded/close", [self] { if (self) self->OnCloseRewarded(); });
    n_.rewardedCta = button("Rewarded/cta", clicked(AdKind::Rewarded));
    n_.countdown = text("Rewarded/countdown");
    if (GameObject* p = node("Rewarded/progress/fill")) {
        n_.progress = p->GetComponent<ui::Image>();
        if (!n_.progress) {
            Log::Error(std::string(kTemplate) + ": Rewarded/progress/fill (Image): missing");
            ok = false;
        }
    }
    n_.confirm = node("Rewarded/confirm");
    n_.yes = button("Rewarded/confirm/yes", [self] { if (self) self->OnConfirm(true); });
    n_.no = button("Rewarded/confirm/no", [self] { if (self) self->OnConfirm(false); });
    n_.interstitial = node("Interstitial");
    n_.interstitialClose = button("Interstitial/close", [self] { if (self) self->OnCloseInterstitial(); });
    n_.interstitialCta = button("Interstitial/cta", clicked(AdKind::Interstitial));
    n_.wait = text("Interstitial/wait");
    n_.banner = node("Banner");
    n_.bannerAd = button("Banner/ad", clicked(AdKind::Banner));
    n_.mrec = button("MRec", clicked(AdKind::MRec));
    if (!ok) return false;
    // Reached only when every node was found, so none of these four pointers is null.
    for (GameObject* go : {n_.rewarded.get(), n_.interstitial.get(), n_.banner.get(), n_.mrec.get()}) go->SetActive(false);
    return true;
}

// Set showing_, bannerShown_ or mrecShown_ before calling this, since the result comes from them
// alone.
void AdOverlay::UpdateActive() {
    const bool any = showing_ || bannerShown_ || mrecShown_;
    if (gameObject()->activeSelf() != any) gameObject()->SetActive(any);
}

void AdOverlay::ShowFullscreen(AdKind kind, const std::string& unit, float seconds, MaxSdk::Viewer viewer) {
    showing_ = true;
    kind_ = kind;
    unit_ = unit;
    viewer_ = viewer;
    // A negative time counts as zero. The clock then skips its loop, so a rewarded ad is earned,
    // or an interstitial gets its close button, without a wait.
    total_ = remaining_ = std::max(0.0f, seconds);
    earned_ = false;
    UpdateActive();
    Ref<AdOverlay> self(this);
    // Stays installed until EndFullscreen or OnDestroy clears it.
    input::Input::SetKeyInterceptor([self](input::KeyCode key) {
        if (key == input::KeyCode::Escape && self) self->Back();
    });
    if (kind == AdKind::Rewarded) {
        n_.confirm->SetActive(false);
        n_.rewarded->SetActive(true);
        clock_ = StartCoroutine(RewardedClock());
        // Skip leaves before the countdown ends, so it needs its own coroutine to press close and
        // then yes. An interstitial has no early way out, so its clock does the pressing.
        if (viewer == MaxSdk::Viewer::Skip) press_ = StartCoroutine(Press(n_.rewardedClose, n_.yes));
    } else {
        n_.interstitialClose->SetActive(false);
        n_.interstitial->SetActive(true);
        clock_ = StartCoroutine(InterstitialClock());
    }
}

// Rounds up, so 4.2 s left reads 5. The 1e-4 bias absorbs float residue: 3.00005 reads 3, not 4.
// With a total of 5 and 2 left the bar fills to 0.6, and a zero total gives a full bar instead of
// a division by zero.
void AdOverlay::UpdateCountdown() {
    if (ui::Text* t = n_.countdown.get())
        t->text = earned_ ? "Reward earned" : "Reward in " + ToString(int(std::ceil(remaining_ - 1e-4f))) + " s";
    if (ui::Image* p = n_.progress.get()) p->fillAmount = total_ > 0 ? std::clamp(1 - remaining_ / total_, 0.0f, 1.0f) : 1;
}

// Whole seconds on the real-time clock, one redraw each; a person's pause
// at the question stops it.
Routine AdOverlay::RewardedClock() {
    while (remaining_ > 1e-4f) {
        UpdateCountdown();
        // Waits just to the next whole second: 2.5 left gives whole 3 and step 0.5, then 2.0 left
        // gives a step of 1. The 1e-3 floor stops a sliver such as 2.0002 from asking for a
        // near-zero wait.
        const float whole = std::ceil(remaining_ - 1e-4f);
        const float step = std::max(remaining_ - (whole - 1), 1e-3f);
        co_await WaitForSecondsRealtime(step);
        // Deducted only after the wait, so stopping the coroutine forgets the part-second. If
        // close is pressed 0.6 s into the wait at 3 left, the count later resumes from 3.
        remaining_ = std::max(0.0f, remaining_ - step);
    }
    earned_ = true;
    UpdateCountdown();
    // earned_ is already true, so this press ends the ad with the reward instead of opening the
    // question.
    if (viewer_ == MaxSdk::Viewer::Watch) {
        co_await WaitForSecondsRealtime(kViewerPause);
        input::TestInput::Click(n_.rewardedClose.get());
    }
}

// Uses the same stepping as RewardedClock. The close button stays inactive until the loop ends,
// which blocks Escape as well, since Back checks that button.
Routine AdOverlay::InterstitialClock() {
    while (remaining_ > 1e-4f) {
        if (ui::Text* t = n_.wait.get()) t->text = "Close in " + ToString(int(std::ceil(remaining_ - 1e-4f)));
        n_.wait->gameObject()->SetActive(true);
        const float whole = std::ceil(remaining_ - 1e-4f);
        const float step = std::max(remaining_ - (whole - 1), 1e-3f);
        co_await WaitForSecondsRealtime(step);
        remaining_ = std::max(0.0f, remaining_ - step);
    }
    n_.wait->gameObject()->SetActive(false);
    n_.interstitialClose->SetActive(true);
    if (viewer_ != MaxSdk::Viewer::Person) {
        co_await WaitForSecondsRealtime(kViewerPause);
        input::TestInput::Click(n_.interstitialClose.get());
    }
}

// The Refs are taken by value so that the coroutine frame holds its own copies across the waits;
// references could dangle by then.
Routine AdOverlay::Press(Ref<GameObject> target, Ref<GameObject> then) {
    co_await WaitForSecondsRealtime(kViewerPause);
    if (target) input::TestInput::Click(target.get());
    if (!then) co_return;
    co_await WaitForSecondsRealtime(kViewerPause);
    // If the first press closed the ad outright, the question never opened and there is nothing to
    // press.
    if (then && then->activeInHierarchy()) input::TestInput::Click(then.get());
}

void AdOverlay::OnCloseRewarded() {
    if (!showing_ || kind_ != AdKind::Rewarded) return;
    if (earned_) {
        EndFullscreen(AdKind::Rewarded, true);
        return;
    }
    // Early: the countdown waits while the question is open.
    StopCoroutine(clock_);
    n_.confirm->SetActive(true);
}

// Ignored unless the question is open, so a stray call cannot start a second clock beside a
// running one.
void AdOverlay::OnConfirm(bool yes) {
    if (!showing_ || kind_ != AdKind::Rewarded || !n_.confirm->activeSelf()) return;
    n_.confirm->SetActive(false);
    if (yes) {
        EndFullscreen(AdKind::Rewarded, false);
        return;
    }
    // A new coroutine carries on from remaining_, which the stop left untouched.
    clock_ = StartCoroutine(RewardedClock());
}

void AdOverlay::OnCloseInterstitial() {
    if (showing_ && kind_ == AdKind::Interstitial) EndFullscreen(AdKind::Interstitial, false);
}

// Escape follows the buttons on screen: it does nothing on an interstitial that cannot close yet,
// and answers No while the question is open.
void AdOverlay::Back() {
    if (!showing_) return;
    if (kind_ == AdKind::Interstitial) {
        if (n_.interstitialClose->activeSelf()) OnCloseInterstitial();
    } else if (n_.confirm->activeSelf()) {
        OnConfirm(false);
    } else {
        OnCloseRewarded();
    }
}

// The callback comes last, with showing_ already false and the keyboard released, so a handler may
// start the next ad from inside it. The unit is copied because ShowFullscreen would overwrite
// unit_ while the handler still holds the reference.
void AdOverlay::EndFullscreen(AdKind kind, bool earned) {
    StopCoroutine(clock_);
    StopCoroutine(press_);
    showing_ = false;
    input::Input::SetKeyInterceptor(nullptr);
    (kind == AdKind::Rewarded ? n_.rewarded : n_.interstitial)->SetActive(false);
    const std::string unit = unit_;
    UpdateActive();
    if (onClosed) onClosed(kind, unit, earned);
}

// Converts top-left pixels to canvas units, with y negated because it grows upward there. At scale
// 2, a rect at (100, 40) sized 640 by 100 lands at (50, -20) sized 320 by 50. originPx is the
// parent's own pixel corner.
void AdOverlay::Place(Transform* t, const PixelRect& px, Vector2 originPx) {
    auto* scaler = gameObject()->GetComponent<ui::CanvasScaler>();
    float s = scaler ? scaler->ComputeScaleFactor(float(Screen::width), float(Screen::height)) : 1;
    // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
    if (!(s > 0)) s = 1;
    t->anchorMin = t->anchorMax = {0, 1};
    t->pivot = {0, 1};
    t->anchoredPosition = {(px.x - originPx.x) / s, -(px.y - originPx.y) / s};
    t->sizeDelta = {px.w / s, px.h / s};
}

void AdOverlay::SetView(AdKind kind, const AdViewState& v) {
    if (kind == AdKind::Banner) {
        bannerUnit_ = v.unit;
        // A visible strip with a non-transparent background shows even without a loaded ad; only
        // the ad node inside it is then hidden. The MREC has no strip, so it needs a filled ad.
        bannerShown_ = v.visible && (v.filled || v.background.a > 0);
        Place(n_.banner->transform(), v.strip, {0, 0});
        // The ad is a child of the strip, so its position is taken relative to it: strip x 0 and
        // ad x 320 give an offset of 320 pixels.
        Place(n_.bannerAd->transform(), v.ad, {v.strip.x, v.strip.y});
        if (auto* img = n_.banner->GetComponent<ui::Image>()) img->color = v.background;
        n_.bannerAd->SetActive(v.filled);
        n_.banner->SetActive(bannerShown_);
    } else if (kind == AdKind::MRec) {
        mrecUnit_ = v.unit;
        mrecShown_ = v.visible && v.filled;
        Place(n_.mrec->transform(), v.ad, {0, 0});
        n_.mrec->SetActive(mrecShown_);
    }
    UpdateActive();
}

// Releases the keyboard if the overlay dies during an ad; onClosed is not called in that case.
void AdOverlay::OnDestroy() {
    if (showing_) input::Input::SetKeyInterceptor(nullptr);
    showing_ = false;
}

}  // namespace engine::sdk::detail
