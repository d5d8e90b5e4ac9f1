/*
 * Simulates the MAX ad SDK: a load ends in a fill or an error after a set latency, AdOverlay draws
 * the ads, and the answers are raised as MaxSdkCallbacks events on an event thread. Each ad unit
 * carries a small state machine, guarded by State's mutex, that loads, shows and the overlay's
 * close reports move along. Showing ads and changing views belong to the main thread, and calls
 * from elsewhere post themselves there. InitializeSdk with a key must come before loads, which
 * otherwise fail. Chance comes from one seeded generator, so the same calls can be replayed.
 */
#include "engine/sdk/MaxSdk.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <string_view>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/host/HostJournal.h"
#include "engine/Screen.h"
#include "engine/sdk/detail/AdOverlay.h"
#include "engine/sdk/detail/EventThread.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

using detail::AdKind;
using detail::AdOverlay;
using detail::AdViewState;
using detail::PixelRect;
using json = nlohmann::ordered_json;

namespace {

// Static initialisation runs on the main thread.
const std::thread::id kMainThread = std::this_thread::get_id();
bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

// Showing is used by full-screen ads only; a banner or MREC stays Ready while it is on screen. A
// failed load, a failed display and a closed ad all lead back to Idle, from where a new load can
// start.
enum class UnitState { Idle, Loading, Ready, Showing };

struct Unit {
    UnitState state = UnitState::Idle;
    uint64_t serial = 0;  // of the load in flight; a stale completion is dropped
    MaxAdInfo info;       // the loaded ad
    // Banner and MREC views.
    bool visible = false;
    // Revenue is reported once for each loaded ad, however often its view is hidden and shown. The
    // next fill clears the flag.
    bool impressionPaid = false;
    // Chooses between position and the xDp, yDp pair for placing an MREC; banners always use
    // position.
    bool byPosition = true;
    MaxSdk::AdViewPosition position = MaxSdk::AdViewPosition::BottomCenter;
    float xDp = 0, yDp = 0;
    Color background = Color::clear();
};

// Loads are refused only in None, so they already work while Initializing. InitializeSdk without a
// key leaves None in place.
enum class Init { None, Initializing, Done };

// Units are looked up by kind and id at every readiness check: the lookup
// takes the id as it comes, without copying it into a key.
struct UnitKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Stored keys and UnitRef are both compared as kind and string_view, so a lookup follows
        // the same order the map was built with.
        return std::pair<AdKind, std::string_view>(a.first, a.second) <
               std::pair<AdKind, std::string_view>(b.first, b.second);
    }
};
using UnitRef = std::pair<AdKind, std::string_view>;

struct State {
    std::mutex mutex;  // everything below but the main-thread part
    MaxSdkSettings settings;
    // Pixels per dp, used to turn view sizes and coordinates into screen pixels.
    float density = 3;
    std::mt19937_64 rng{1};
    std::string sdkKey;
    Init init = Init::None;
    std::map<std::pair<AdKind, std::string>, Unit, UnitKeyLess> units;
    // serial numbers the loads so that a late completion can be told from the current one;
    // creatives numbers the ads that were filled.
    uint64_t serial = 0, creatives = 0;

    // Main thread only.
    MaxSdk::Viewer viewer = MaxSdk::Viewer::Person;
    // Empty when no such view exists. A unit must own its view before it can be shown, hidden or
    // moved.
    std::string bannerUnit, mrecUnit;  // the units that own the two views
    // One flag for rewarded and interstitial ads together, so only one full-screen ad is up at a
    // time.
    bool fullscreen = false;
    MaxAdInfo fullscreenInfo;  // as shown, with its placement
};
State& S() {
    static State* s = new State();
    return *s;
}
detail::EventThread& Events() {
    static auto* e = new detail::EventThread();
    return *e;
}

// [0, 1), the same on every standard library.
double Draw(State& s) { return double(s.rng() >> 11) * 0x1.0p-53; }

const char* KindName(AdKind k) {
    switch (k) {
        case AdKind::Rewarded: return "Rewarded";
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Banner: return "Banner";
        case AdKind::MRec: return "MRec";
    }
    return "";
}

// Differs from KindName: this is the adFormat the game sees, while KindName gives the prefix of
// event names in the journal.
const char* FormatName(AdKind k) {
    switch (k) {
        case AdKind::Rewarded: return "REWARDED";
        case AdKind::Interstitial: return "INTER";
        case AdKind::Banner: return "BANNER";
        case AdKind::MRec: return "MREC";
    }
    return "";
}

// The events of one kind of ad (null where the kind has none).
struct KindEvents {
    MaxSdkCallbacks::AdEvent* loaded;
    MaxSdkCallbacks::ErrorEvent* loadFailed;
    MaxSdkCallbacks::AdEvent* displayed;
    MaxSdkCallbacks::DisplayErrorEvent* displayFailed;
    MaxSdkCallbacks::AdEvent* clicked;
    MaxSdkCallbacks::AdEvent* revenuePaid;
    MaxSdkCallbacks::AdEvent* hidden;
    MaxSdkCallbacks::AdEvent* expanded;
    MaxSdkCallbacks::AdEvent* collapsed;
};

// loaded, loadFailed, clicked and revenuePaid are set for every kind, so callers may use them
// unchecked. Full-screen kinds lack expanded and collapsed; the two views lack displayed,
// displayFailed and hidden.
KindEvents EventsOf(AdKind k) {
    using C = MaxSdkCallbacks;
    switch (k) {
        case AdKind::Rewarded:
            return {&C::Rewarded::OnAdLoadedEvent, &C::Rewarded::OnAdLoadFailedEvent, &C::Rewarded::OnAdDisplayedEvent,
                    &C::Rewarded::OnAdDisplayFailedEvent, &C::Rewarded::OnAdClickedEvent,
                    &C::Rewarded::OnAdRevenuePaidEvent, &C::Rewarded::OnAdHiddenEvent, nullptr, nullptr};
        case AdKind::Interstitial:
            return {&C::Interstitial::OnAdLoadedEvent, &C::Interstitial::OnAdLoadFailedEvent,
                    &C::Interstitial::OnAdDisplayedEvent, &C::Interstitial::OnAdDisplayFailedEvent,
                    &C::Interstitial::OnAdClickedEvent, &C::Interstitial::OnAdRevenuePaidEvent,
                    &C::Interstitial::OnAdHiddenEvent, nullptr, nullptr};
        case AdKind::Banner:
            return {&C::Banner::OnAdLoadedEvent, &C::Banner::OnAdLoadFailedEvent, nullptr, nullptr,
                    &C::Banner::OnAdClickedEvent, &C::Banner::OnAdRevenuePaidEvent, nullptr,
                    &C::Banner::OnAdExpandedEvent, &C::Banner::OnAdCollapsedEvent};
        case AdKind::MRec:
            return {&C::MRec::OnAdLoadedEvent, &C::MRec::OnAdLoadFailedEvent, nullptr, nullptr,
                    &C::MRec::OnAdClickedEvent, &C::MRec::OnAdRevenuePaidEvent, nullptr, &C::MRec::OnAdExpandedEvent,
                    &C::MRec::OnAdCollapsedEvent};
    }
    return {};
}

// --- Journal ---

json InfoJson(const MaxAdInfo& i) {
    json j;
    j["adUnitIdentifier"] = i.adUnitIdentifier;
    j["adFormat"] = i.adFormat;
    j["networkName"] = i.networkName;
    j["networkPlacement"] = i.networkPlacement;
    j["placement"] = i.placement;
    j["creativeIdentifier"] = i.creativeIdentifier;
    j["revenue"] = i.revenue;
    j["revenuePrecision"] = i.revenuePrecision;
    j["latencyMillis"] = i.latencyMillis;
    return j;
}

json ErrorJson(const MaxErrorInfo& e) {
    json j;
    j["code"] = int(e.code);
    j["message"] = e.message;
    return j;
}

void JournalCall(const char* method, json args, const json* result = nullptr, const char* ignored = nullptr) {
    detail::JournalCall("MaxSdk", method, std::move(args), result, ignored);
}

void JournalEvent(const std::string& name, const json& fields) {
    detail::JournalCallback("MaxSdk", name.c_str(), fields);
}

// --- Events, raised on the event thread ---

std::string EventName(AdKind k, const char* event) { return std::string(KindName(k)) + "." + event; }

// The fields are only built for an open journal: an idle game without one
// (a bench, a test) allocates nothing for the events it hears.
template <class Fields>
void JournalEvent(AdKind k, const char* event, Fields&& fields) {
    if (host::HostJournal::IsOpen()) JournalEvent(EventName(k, event), fields());
}

void EmitAd(AdKind k, MaxSdkCallbacks::AdEvent* ev, const char* name, std::string unit, MaxAdInfo info,
            double delayMs = 0) {
    // Lets callers pass an event the kind does not have, as OnClicked does with expanded and
    // collapsed for full-screen ads.
    if (!ev) return;
    // The unit and info travel as copies because the caller's are gone when the event runs. The
    // name is kept as a bare pointer, so it must be a literal.
    Events().Schedule(delayMs, [k, ev, name, unit = std::move(unit), info = std::move(info)] {
        JournalEvent(k, name, [&] { return json{{"adUnitId", unit}, {"adInfo", InfoJson(info)}}; });
        ev->Raise(unit, info);
    });
}

void EmitLoadFailed(AdKind k, std::string unit, MaxErrorInfo error, double delayMs) {
    Events().Schedule(delayMs, [k, unit = std::move(unit), error = std::move(error)] {
        JournalEvent(k, "OnAdLoadFailedEvent", [&] { return json{{"adUnitId", unit}, {"errorInfo", ErrorJson(error)}}; });
        EventsOf(k).loadFailed->Raise(unit, error);
    });
}

// Only for full-screen kinds: displayFailed is null for banners and MRECs and is used here without
// a check.
void EmitDisplayFailed(AdKind k, std::string unit, MaxErrorCode code, MaxAdInfo info) {
    MaxErrorInfo error{code, MaxErrorMessage(code), 0, ""};
    Events().Schedule(0, [k, unit = std::move(unit), error, info = std::move(info)] {
        JournalEvent(k, "OnAdDisplayFailedEvent", [&] {
            return json{{"adUnitId", unit}, {"errorInfo", ErrorJson(error)}, {"adInfo", InfoJson(info)}};
        });
        EventsOf(k).displayFailed->Raise(unit, error, info);
    });
}

MaxErrorInfo ErrorOf(MaxErrorCode code) { return {code, MaxErrorMessage(code), 0, ""}; }

// The caller holds the mutex, since this reads the settings and advances the creative counter. An
// interstitial filled as the third ad gets the placement "desktop_inter" and the creative
// "desktop-inter-3".
MaxAdInfo MakeInfo(State& s, AdKind k, const std::string& unit) {
    MaxAdInfo i;
    i.adUnitIdentifier = unit;
    i.adFormat = FormatName(k);
    i.networkName = s.settings.networkName;
    std::string format = i.adFormat;
    // Takes an unsigned char because std::tolower is undefined for negative values.
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    i.networkPlacement = "desktop_" + format;
    i.creativeIdentifier = "desktop-" + format + "-" + std::to_string(++s.creatives);
    switch (k) {
        case AdKind::Rewarded: i.revenue = s.settings.rewardedRevenue; break;
        case AdKind::Interstitial: i.revenue = s.settings.interstitialRevenue; break;
        case AdKind::Banner: i.revenue = s.settings.bannerRevenue; break;
        case AdKind::MRec: i.revenue = s.settings.mrecRevenue; break;
    }
    i.latencyMillis = s.settings.latencyMs;
    return i;
}

void RefreshView(AdKind k);
void OnClosed(AdKind k, const std::string& unit, bool earned);
void OnClicked(AdKind k, const std::string& unit);

// The overlay, wired to the SDK; made only when `create`.
AdOverlay* Overlay(bool create) {
    AdOverlay* o = create ? AdOverlay::Get() : AdOverlay::Existing();
    // The wiring is tested at each call instead of being done once, so an overlay that was made
    // anew gets its handlers too.
    if (o && !o->onClosed) {
        o->onClosed = &OnClosed;
        o->onClicked = &OnClicked;
    }
    return o;
}

// Runs on the event thread when a load's latency has passed.
void CompleteLoad(AdKind k, const std::string& unit, uint64_t serial, bool filled, MaxErrorCode code) {
    MaxAdInfo info;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        auto it = s.units.find(UnitRef{k, unit});
        // Destroyed, reset or re-created meanwhile: nobody waits for it.
        if (it == s.units.end() || it->second.serial != serial || it->second.state != UnitState::Loading) return;
        Unit& u = it->second;
        if (filled) {
            u.state = UnitState::Ready;
            u.info = info = MakeInfo(s, k, unit);
            u.impressionPaid = false;
        } else {
            // Back to Idle, so the next load call tries again instead of being ignored as
            // "loading".
            u.state = UnitState::Idle;
        }
    }
    // RefreshView works on the overlay and the screen size, so it is posted to the main thread.
    // From here on the mutex is free: handlers raised below may load or query ads, which locks it
    // again.
    if (k == AdKind::Banner || k == AdKind::MRec) Engine::Post([k] { RefreshView(k); });
    if (filled) {
        JournalEvent(k, "OnAdLoadedEvent", [&] { return json{{"adUnitId", unit}, {"adInfo", InfoJson(info)}}; });
        EventsOf(k).loaded->Raise(unit, info);
    } else {
        MaxErrorInfo error = ErrorOf(code);
        JournalEvent(k, "OnAdLoadFailedEvent", [&] { return json{{"adUnitId", unit}, {"errorInfo", ErrorJson(error)}}; });
        EventsOf(k).loadFailed->Raise(unit, error);
    }
}

// Decides a load's outcome now (so the same seed and calls give the same
// fills whatever the threads do) and raises it after the latency.
void StartLoadLocked(State& s, AdKind k, const std::string& unit, Unit& u) {
    const double latency = s.settings.latencyMs;
    // Fails without drawing a number or touching the unit's state, so calls made too early do not
    // shift the outcomes of later loads.
    if (s.init == Init::None) {
        MaxErrorInfo e = ErrorOf(MaxErrorCode::Unspecified);
        e.message = "The SDK is not initialized: call InitializeSdk first";
        EmitLoadFailed(k, unit, e, latency);
        return;
    }
    bool filled = false;
    MaxErrorCode code = MaxErrorCode::NoFill;
    // With errorRate 0.1 and fillRate 0.9, a first draw of 0.05 is an error; 0.5 followed by 0.95
    // is a NoFill, and 0.5 followed by 0.3 fills. Both branches take two numbers from the
    // generator, so an error does not shift the loads after it.
    if (Draw(s) < s.settings.errorRate && !s.settings.errorCodes.empty())
        code = MaxErrorCode(s.settings.errorCodes[size_t(s.rng() % s.settings.errorCodes.size())]);
    else
        filled = Draw(s) < s.settings.fillRate;
    u.state = UnitState::Loading;
    // A new number for each load makes any earlier completion for this unit stale.
    u.serial = ++s.serial;
    Events().Schedule(latency, [k, unit, serial = u.serial, filled, code] { CompleteLoad(k, unit, serial, filled, code); });
}

void Load(AdKind k, const char* method, const std::string& unit) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Creates the unit as Idle when its id is used for the first time.
    Unit& u = s.units[{k, unit}];
    switch (u.state) {
        // No event of its own: the load in flight will answer for this call as well.
        case UnitState::Loading: JournalCall(method, json::array({unit}), nullptr, "loading"); return;
        case UnitState::Showing: JournalCall(method, json::array({unit}), nullptr, "showing"); return;
        case UnitState::Ready:
            // Already loaded: the same ad is reported again.
            JournalCall(method, json::array({unit}));
            EmitAd(k, EventsOf(k).loaded, "OnAdLoadedEvent", unit, u.info, s.settings.latencyMs);
            return;
        case UnitState::Idle:
            JournalCall(method, json::array({unit}));
            StartLoadLocked(s, k, unit, u);
            return;
    }
}

bool IsReady(AdKind k, const char* method, const std::string& unit) {
    State& s = S();
    bool ready;
    {
        std::lock_guard lock(s.mutex);
        // Uses find, so asking about an unknown id does not create a unit.
        auto it = s.units.find(UnitRef{k, unit});
        ready = it != s.units.end() && it->second.state == UnitState::Ready;
    }
    // Games ask before every show; nothing is built while no journal is open.
    if (host::HostJournal::IsOpen()) {
        const json result = ready;
        JournalCall(method, json::array({unit}), &result);
    }
    return ready;
}

void Show(AdKind k, const char* method, const std::string& unit, const std::string& placement,
          const std::string& customData) {
    // The whole call is run again on the main thread and nothing is journalled before that, so it
    // appears in the journal once. The arguments are copied for the later run.
    if (!OnMainThread()) {
        Engine::Post([k, method, unit, placement, customData] { Show(k, method, unit, placement, customData); });
        return;
    }
    JournalCall(method, json::array({unit, placement, customData}));
    State& s = S();
    MaxAdInfo info;
    float seconds = 0;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.units.find(UnitRef{k, unit});
        // Stands in for the ad info when no ad is loaded: just the id, the format and the
        // placement.
        MaxAdInfo bare;
        bare.adUnitIdentifier = unit;
        bare.adFormat = FormatName(k);
        bare.placement = placement;
        if (it == s.units.end() || it->second.state != UnitState::Ready) {
            EmitDisplayFailed(k, unit, MaxErrorCode::FullscreenAdNotReady, bare);
            return;
        }
        Unit& u = it->second;
        info = u.info;
        info.placement = placement;
        // Checked after readiness, so a unit without an ad reports that first. The unit stays
        // Ready here and can be shown once the other ad has closed.
        if (s.fullscreen) {
            EmitDisplayFailed(k, unit, MaxErrorCode::FullscreenAdAlreadyShowing, info);
            return;
        }
        // A failed display uses up the ad: the unit goes to Idle and needs a new load.
        if (Draw(s) < s.settings.displayFailRate) {
            u.state = UnitState::Idle;
            EmitDisplayFailed(k, unit, MaxErrorCode::AdDisplayFailed, info);
            return;
        }
        u.state = UnitState::Showing;
        // The rewarded countdown and the interstitial's close delay are separate settings, passed
        // to the overlay as one number of seconds.
        seconds = k == AdKind::Rewarded ? s.settings.countdownSeconds : s.settings.interstitialCloseSeconds;
    }
    // The overlay is called without the mutex, because its OnClosed and OnClicked handlers take it
    // and it is not recursive.
    AdOverlay* overlay = Overlay(true);
    if (!overlay) {
        {
            std::lock_guard lock(s.mutex);
            // Looked up again, since the mutex was released and the earlier iterator may no longer
            // be valid.
            if (auto it = s.units.find(UnitRef{k, unit}); it != s.units.end()) it->second.state = UnitState::Idle;
        }
        EmitDisplayFailed(k, unit, MaxErrorCode::AdDisplayFailed, info);
        return;
    }
    // Both are set before the overlay gets the ad, because its close and click reports read the
    // info from here, with the placement that the unit's own info lacks.
    s.fullscreen = true;
    s.fullscreenInfo = info;
    overlay->ShowFullscreen(k, unit, seconds, s.viewer);
    const KindEvents ev = EventsOf(k);
    EmitAd(k, ev.displayed, "OnAdDisplayedEvent", unit, info);
    // The impression is paid when the ad is displayed, not when it is closed.
    EmitAd(k, ev.revenuePaid, "OnAdRevenuePaidEvent", unit, info);
}

void JournalView(AdKind k, const std::string& unit, const char* action, const bool* earned = nullptr) {
    if (!host::HostJournal::IsOpen()) return;
    json e;
    e["kind"] = "sdkView";
    e["sdk"] = "MaxSdk";
    e["ad"] = KindName(k);
    e["adUnitId"] = unit;
    e["action"] = action;
    // Passed as a pointer so that only closing a rewarded ad has this field; other entries leave
    // it out.
    if (earned) e["rewardEarned"] = *earned;
    host::HostJournal::Write(e);
}

// The player closed a full-screen ad (main thread).
void OnClosed(AdKind k, const std::string& unit, bool earned) {
    State& s = S();
    JournalView(k, unit, "closed", k == AdKind::Rewarded ? &earned : nullptr);
    MaxAdInfo info = s.fullscreenInfo;
    s.fullscreen = false;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.units.find(UnitRef{k, unit});
        // Only a unit still marked Showing is released; a unit that is gone or in another state is
        // left alone.
        if (it != s.units.end() && it->second.state == UnitState::Showing) it->second.state = UnitState::Idle;
    }
    // The reward is scheduled before the hidden event and only if it was earned. Closing too early
    // still gives the hidden event.
    if (k == AdKind::Rewarded && earned) {
        MaxReward reward{"coins", 10};
        Events().Schedule(0, [unit, reward, info] {
            JournalEvent("Rewarded.OnAdReceivedRewardEvent",
                         json{{"adUnitId", unit},
                              {"reward", json{{"label", reward.label}, {"amount", reward.amount}}},
                              {"adInfo", InfoJson(info)}});
            MaxSdkCallbacks::Rewarded::OnAdReceivedRewardEvent.Raise(unit, reward, info);
        });
    }
    EmitAd(k, EventsOf(k).hidden, "OnAdHiddenEvent", unit, info);
}

void OnClicked(AdKind k, const std::string& unit) {
    State& s = S();
    JournalView(k, unit, "clicked");
    MaxAdInfo info;
    // Full-screen ads use the info kept at the show, which carries the placement. A view reads its
    // unit, and a click on one that has just been destroyed is dropped.
    if (k == AdKind::Rewarded || k == AdKind::Interstitial) {
        info = s.fullscreenInfo;
    } else {
        std::lock_guard lock(s.mutex);
        auto it = s.units.find(UnitRef{k, unit});
        if (it == s.units.end()) return;
        info = it->second.info;
    }
    const KindEvents ev = EventsOf(k);
    EmitAd(k, ev.clicked, "OnAdClickedEvent", unit, info);
    // No advertiser's page opens on the desktop: it closes at once.
    EmitAd(k, ev.expanded, "OnAdExpandedEvent", unit, info);
    EmitAd(k, ev.collapsed, "OnAdCollapsedEvent", unit, info);
}

// Where a view of `w` x `h` pixels sits on the screen.
PixelRect Anchor(MaxSdk::AdViewPosition p, float w, float h) {
    using P = MaxSdk::AdViewPosition;
    const float sw = float(Screen::width), sh = float(Screen::height);
    PixelRect r{0, 0, w, h};
    switch (p) {
        case P::TopLeft: case P::CenterLeft: case P::BottomLeft: r.x = 0; break;
        case P::TopRight: case P::CenterRight: case P::BottomRight: r.x = sw - w; break;
        default: r.x = (sw - w) / 2; break;
    }
    switch (p) {
        case P::TopLeft: case P::TopCenter: case P::TopRight: r.y = 0; break;
        case P::BottomLeft: case P::BottomCenter: case P::BottomRight: r.y = sh - h; break;
        default: r.y = (sh - h) / 2; break;
    }
    return r;
}

// Shows a banner or MREC view as its unit now stands (main thread).
void RefreshView(AdKind k) {
    State& s = S();
    AdViewState v;
    MaxAdInfo paid;
    bool pay = false;
    {
        std::lock_guard lock(s.mutex);
        const std::string& unit = k == AdKind::Banner ? s.bannerUnit : s.mrecUnit;
        // Without an owner the state stays empty, which clears the view on an overlay that exists.
        auto it = unit.empty() ? s.units.end() : s.units.find(UnitRef{k, unit});
        if (it != s.units.end()) {
            Unit& u = it->second;
            const float d = s.density;
            v.unit = unit;
            v.visible = u.visible;
            v.filled = u.state == UnitState::Ready;
            v.background = u.background;
            if (k == AdKind::Banner) {
                // A banner is narrowed to fit the screen; its height is kept.
                const float w = std::min(MaxSdk::kBannerWidthDp * d, float(Screen::width)), h = MaxSdk::kBannerHeightDp * d;
                v.ad = Anchor(u.position, w, h);
                // The strip spans the full screen width at the banner's height.
                v.strip = {0, v.ad.y, float(Screen::width), h};
            } else {
                const float w = MaxSdk::kMRecWidthDp * d, h = MaxSdk::kMRecHeightDp * d;
                v.ad = u.byPosition ? Anchor(u.position, w, h) : PixelRect{u.xDp * d, u.yDp * d, w, h};
            }
            // Pays at the first moment the view is both visible and filled, whichever came last. A
            // load finishing while the view is hidden pays only once it is shown.
            if (v.visible && v.filled && !u.impressionPaid) {
                u.impressionPaid = pay = true;
                paid = u.info;
            }
        }
    }
    // A banner with a background colour shows before its ad is loaded. With nothing to show no
    // overlay is made, but an existing one is still told, so that a hidden view goes away.
    const bool shows = v.visible && (v.filled || (k == AdKind::Banner && v.background.a > 0));
    if (AdOverlay* o = Overlay(shows)) o->SetView(k, v);
    if (pay) EmitAd(k, EventsOf(k).revenuePaid, "OnAdRevenuePaidEvent", v.unit, paid);
}

// Runs `f` on the main thread: at once there, else at the next frame.
template <class F>
bool Elsewhere(F&& f) {
    // On the main thread `f` is not run; false tells the caller to carry on itself. Elsewhere the
    // caller must return on true, and the posted copy enters the same function again. Callers
    // capture by value because their arguments are gone by then.
    if (OnMainThread()) return false;
    Engine::Post(std::forward<F>(f));
    return true;
}

json PositionJson(MaxSdk::AdViewPosition p) {
    // Indexed by the enumerator's value, so the names have to follow the order of AdViewPosition.
    static const char* names[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                  "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
    return names[int(p)];
}

// Creating a view: the unit takes the view over and loads.
void CreateView(AdKind k, const std::string& unit, const std::function<void(Unit&)>& place) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        std::string& owner = k == AdKind::Banner ? s.bannerUnit : s.mrecUnit;
        // Erasing the former owner also cancels its load: CompleteLoad no longer finds the unit
        // and raises nothing.
        if (!owner.empty() && owner != unit) {
            Log::Warning(std::string("MaxSdk: one ") + KindName(k) + " view at a time; " + owner + " gives way to " + unit);
            s.units.erase({k, owner});
        }
        owner = unit;
        Unit& u = s.units[{k, unit}];
        // Runs with the mutex held, so `place` may only set fields and must not call anything that
        // locks.
        place(u);
        // A created view stays hidden until it is shown, even if the same unit was visible before.
        u.visible = false;
        if (u.state == UnitState::Ready) u.state = UnitState::Idle;  // a new view loads a new ad
        // A load already under way is kept and will fill the new view; only its placement has
        // changed.
        if (u.state == UnitState::Idle) StartLoadLocked(s, k, unit, u);
    }
    RefreshView(k);
}

// Changes a created view; false (logged) when the unit has none.
bool ChangeView(AdKind k, const char* method, const std::string& unit, const std::function<void(State&, Unit&)>& change) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        const std::string& owner = k == AdKind::Banner ? s.bannerUnit : s.mrecUnit;
        auto it = s.units.find(UnitRef{k, unit});
        // Owning the view is required as well as existing, because a load call alone also creates
        // a unit.
        if (owner != unit || it == s.units.end()) {
            Log::Warning(std::string("MaxSdk: ") + method + ": no " + KindName(k) + " view was created for " + unit);
            return false;
        }
        // Called with the mutex held. It gets the State so that a show can start a load through
        // StartLoadLocked without locking again.
        change(s, it->second);
    }
    RefreshView(k);
    return true;
}

void DestroyView(AdKind k, const std::string& unit) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        std::string& owner = k == AdKind::Banner ? s.bannerUnit : s.mrecUnit;
        // Destroying a unit that does not own the view does nothing and is not logged.
        if (owner != unit) return;
        owner.clear();
        // With the unit gone, a load in flight is dropped when it completes.
        s.units.erase({k, unit});
    }
    if (AdOverlay* o = Overlay(false)) o->SetView(k, AdViewState{});
}

float Checked(float v, float lo, float hi, float fallback, const std::string& source, const char* field) {
    // A value out of range is replaced by the fallback, not clamped: a rate of 1.5 becomes the
    // default, not 1. NaN and infinities are refused too.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    Log::Warning("Device profile " + source + ": ads." + field + " must be from " + ToString(lo) + " to " +
                 ToString(hi) + "; using " + ToString(fallback));
    return fallback;
}

void StepFrame() {
    detail::EventThread& e = Events();
    // Does nothing unless SetClock chose frames; otherwise the event thread keeps its own time.
    if (!e.stepped()) return;
    // Time is given in milliseconds, the same scale SetClock passes, and the frame waits up to
    // 5000 ms for the handlers.
    if (!e.Step(double(Time::realtimeSinceStartup) * 1000.0, 5000))
        Log::Warning("MaxSdk: the event handlers of this frame took more than 5 s");
}

void ResetAll() {
    // Stopped first and without the mutex: a handler still running may need that mutex to finish,
    // and none should run while the callbacks and units are being cleared.
    Events().Stop();
    Events().SetStepped(false);
    MaxSdkCallbacks::RemoveAll();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.settings = MaxSdkSettings{};
    s.density = 3;
    // Back to the default seed, so each run draws the same numbers unless Configure sets another.
    s.rng.seed(s.settings.seed);
    s.sdkKey.clear();
    s.init = Init::None;
    s.units.clear();
    s.serial = s.creatives = 0;
    s.viewer = MaxSdk::Viewer::Person;
    s.bannerUnit.clear();
    s.mrecUnit.clear();
    s.fullscreen = false;
    s.fullscreenInfo = {};
}

const bool kStep = Engine::AddSystem(SystemPhase::PreUpdate, &StepFrame);
const bool kReset = Engine::AddResetHook(&ResetAll);

}  // namespace

// --- Start-up ---

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    // The journal learns only whether a key was given, not the key itself.
    JournalCall("SetSdkKey", json::array({sdkKey.empty() ? "" : "(set)"}));
    std::lock_guard lock(S().mutex);
    S().sdkKey = sdkKey;
}

void MaxSdk::InitializeSdk() {
    JournalCall("InitializeSdk", json::array());
    State& s = S();
    std::lock_guard lock(s.mutex);
    MaxSdkConfiguration config;
    config.countryCode = s.settings.countryCode;
    // A missing key does not suppress the event: it still comes after the latency, but the success
    // flag is not set and loads keep failing.
    if (s.sdkKey.empty()) {
        Log::Error("MaxSdk: InitializeSdk without an SDK key (SetSdkKey); ads stay off");
    } else {
        // Set at once, so loads made before the initialised event already count. A repeated call
        // leaves Done as it is and raises the event again.
        if (s.init == Init::None) s.init = Init::Initializing;
        config.isSuccessfullyInitialized = true;
    }
    Events().Schedule(s.settings.latencyMs, [config] {
        if (config.isSuccessfullyInitialized) {
            // The lock ends with this block, before the event is raised, so a handler can start
            // loading ads straight away.
            std::lock_guard lock(S().mutex);
            S().init = Init::Done;
        }
        JournalEvent("OnSdkInitializedEvent",
                     json{{"isSuccessfullyInitialized", config.isSuccessfullyInitialized}, {"countryCode", config.countryCode}});
        MaxSdkCallbacks::OnSdkInitializedEvent.Raise(config);
    });
}

bool MaxSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().init == Init::Done;
}

void MaxSdk::ShowMediationDebugger() {
    JournalCall("ShowMediationDebugger", json::array());
    Log::Info("MaxSdk: the mediation debugger is not available on the desktop");
}

// --- Full-screen ads ---

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) { Load(AdKind::Rewarded, "LoadRewardedAd", adUnitId); }
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady(AdKind::Rewarded, "IsRewardedAdReady", adUnitId);
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) {
    Show(AdKind::Rewarded, "ShowRewardedAd", adUnitId, placement, customData);
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, "LoadInterstitial", adUnitId); }
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(AdKind::Interstitial, "IsInterstitialReady", adUnitId);
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                              const std::string& customData) {
    Show(AdKind::Interstitial, "ShowInterstitial", adUnitId, placement, customData);
}

// --- Banner ---

void MaxSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    if (Elsewhere([=] { CreateBanner(adUnitId, position); })) return;
    JournalCall("CreateBanner", json::array({adUnitId, PositionJson(position)}));
    CreateView(AdKind::Banner, adUnitId, [&](Unit& u) {
        u.position = position;
        // A new banner starts without a background, even if the same unit had a colour before.
        u.background = Color::clear();
    });
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (Elsewhere([=] { SetBannerBackgroundColor(adUnitId, color); })) return;
    JournalCall("SetBannerBackgroundColor", json::array({adUnitId, json::array({color.r, color.g, color.b, color.a})}));
    ChangeView(AdKind::Banner, "SetBannerBackgroundColor", adUnitId, [&](State&, Unit& u) { u.background = color; });
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    if (Elsewhere([=] { ShowBanner(adUnitId); })) return;
    JournalCall("ShowBanner", json::array({adUnitId}));
    ChangeView(AdKind::Banner, "ShowBanner", adUnitId, [&](State& s, Unit& u) {
        u.visible = true;
        // Idle here usually means the last load failed, so showing tries again. A loaded ad or a
        // load under way is kept.
        if (u.state == UnitState::Idle) StartLoadLocked(s, AdKind::Banner, adUnitId, u);
    });
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    if (Elsewhere([=] { HideBanner(adUnitId); })) return;
    JournalCall("HideBanner", json::array({adUnitId}));
    // The ad stays loaded, so showing the banner again needs no new load and pays no second
    // impression.
    ChangeView(AdKind::Banner, "HideBanner", adUnitId, [](State&, Unit& u) { u.visible = false; });
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    if (Elsewhere([=] { DestroyBanner(adUnitId); })) return;
    JournalCall("DestroyBanner", json::array({adUnitId}));
    DestroyView(AdKind::Banner, adUnitId);
}

// --- MREC ---

void MaxSdk::CreateMRec(const std::string& adUnitId, float x, float y) {
    if (Elsewhere([=] { CreateMRec(adUnitId, x, y); })) return;
    JournalCall("CreateMRec", json::array({adUnitId, x, y}));
    CreateView(AdKind::MRec, adUnitId, [&](Unit& u) {
        // The coordinates are in dp from the top left of the screen: (10, 20) at density 3 puts
        // the view at pixel (30, 60).
        u.byPosition = false;
        u.xDp = x;
        u.yDp = y;
    });
}

void MaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    if (Elsewhere([=] { CreateMRec(adUnitId, position); })) return;
    JournalCall("CreateMRec", json::array({adUnitId, PositionJson(position)}));
    CreateView(AdKind::MRec, adUnitId, [&](Unit& u) {
        u.byPosition = true;
        u.position = position;
    });
}

void MaxSdk::UpdateMRecPosition(const std::string& adUnitId, float x, float y) {
    if (Elsewhere([=] { UpdateMRecPosition(adUnitId, x, y); })) return;
    JournalCall("UpdateMRecPosition", json::array({adUnitId, x, y}));
    ChangeView(AdKind::MRec, "UpdateMRecPosition", adUnitId, [&](State&, Unit& u) {
        // Also moves a view that was created with a named position over to coordinates.
        u.byPosition = false;
        u.xDp = x;
        u.yDp = y;
    });
}

void MaxSdk::ShowMRec(const std::string& adUnitId) {
    if (Elsewhere([=] { ShowMRec(adUnitId); })) return;
    JournalCall("ShowMRec", json::array({adUnitId}));
    ChangeView(AdKind::MRec, "ShowMRec", adUnitId, [&](State& s, Unit& u) {
        u.visible = true;
        // As with banners, showing an MREC whose load failed starts another load.
        if (u.state == UnitState::Idle) StartLoadLocked(s, AdKind::MRec, adUnitId, u);
    });
}

void MaxSdk::HideMRec(const std::string& adUnitId) {
    if (Elsewhere([=] { HideMRec(adUnitId); })) return;
    JournalCall("HideMRec", json::array({adUnitId}));
    ChangeView(AdKind::MRec, "HideMRec", adUnitId, [](State&, Unit& u) { u.visible = false; });
}

void MaxSdk::DestroyMRec(const std::string& adUnitId) {
    if (Elsewhere([=] { DestroyMRec(adUnitId); })) return;
    JournalCall("DestroyMRec", json::array({adUnitId}));
    DestroyView(AdKind::MRec, adUnitId);
}

// --- The stand-in ---

void MaxSdk::Configure(const MaxSdkSettings& given, float density, const std::string& source) {
    // Works on a copy and takes the mutex only to store the checked result, so the settings in use
    // are never half checked.
    MaxSdkSettings c = given;
    const MaxSdkSettings d;
    const std::string where = source.empty() ? "(built in)" : source;
    c.fillRate = Checked(float(c.fillRate), 0, 1, float(d.fillRate), where, "fillRate");
    c.errorRate = Checked(float(c.errorRate), 0, 1, float(d.errorRate), where, "errorRate");
    c.displayFailRate = Checked(float(c.displayFailRate), 0, 1, float(d.displayFailRate), where, "displayFailRate");
    c.latencyMs = int(Checked(float(c.latencyMs), 0, 600000, float(d.latencyMs), where, "latencyMs"));
    c.countdownSeconds = Checked(c.countdownSeconds, 0, 600, d.countdownSeconds, where, "countdownSeconds");
    c.interstitialCloseSeconds =
        Checked(c.interstitialCloseSeconds, 0, 600, d.interstitialCloseSeconds, where, "interstitialCloseSeconds");
    // An error rate needs codes to choose from; with an empty list StartLoadLocked would skip
    // errors altogether.
    if (c.errorRate > 0 && c.errorCodes.empty()) {
        Log::Warning("Device profile " + where + ": ads.errorCodes is empty; using the network errors");
        c.errorCodes = d.errorCodes;
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.settings = std::move(c);
    // A density that is zero, negative or not finite becomes 3, since view sizes are multiplied by
    // it.
    s.density = std::isfinite(density) && density > 0 ? density : 3;
    // Reseeds even when the settings are unchanged, so the sequence of outcomes starts over. Units
    // and the initialisation state are left as they are.
    s.rng.seed(s.settings.seed);
}

MaxSdkSettings MaxSdk::settings() {
    std::lock_guard lock(S().mutex);
    return S().settings;
}

float MaxSdk::screenDensity() {
    std::lock_guard lock(S().mutex);
    return S().density;
}

// Takes no lock because the viewer belongs to the main thread. Show passes it to the overlay, so a
// change applies from the next full-screen ad.
void MaxSdk::SetViewer(Viewer viewer) { S().viewer = viewer; }
MaxSdk::Viewer MaxSdk::viewer() { return S().viewer; }

// Passes the current time along with the mode, on the same millisecond scale StepFrame uses for
// its steps.
void MaxSdk::SetClock(Clock clock) { Events().SetStepped(clock == Clock::Frames, double(Time::realtimeSinceStartup) * 1000.0); }

bool MaxSdk::Flush(int timeoutMs) { return Events().WaitIdle(timeoutMs); }

}  // namespace engine::sdk
