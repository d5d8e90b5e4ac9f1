/*
 * Keeps every overlay in one process-wide list. The Show functions fill a HostOverlay and pass it
 * to Add, which stamps its id and times and appends it, so the list stays oldest first. Expired
 * toasts leave the list only when Active is polled or a new toast comes.
 */
#include "engine/host/desktop/HostOverlays.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine::host::desktop {

namespace {
struct State {
    std::vector<HostOverlay> overlays;
    int nextId = 1;
};
State& S() {
    static State* s = new State();
    return *s;
}

// `durationMs` 0: until dismissed.
int Add(HostOverlay o, int64_t durationMs = 0) {
    o.id = S().nextId++;
    o.shownAtMs = WallClock::NowMilliseconds();
    // The expiry is an absolute time: shown at 10000 for 2000 ms gives 12000. The 0 of a prompt or
    // web view marks it as having no end.
    o.expiresAtMs = durationMs > 0 ? o.shownAtMs + durationMs : 0;
    S().overlays.push_back(std::move(o));
    return S().overlays.back().id;
}
}  // namespace

int HostOverlays::ShowToast(const std::string& text, int type) {
    std::erase_if(S().overlays, [](const HostOverlay& o) { return o.kind == HostOverlay::Kind::Toast; });
    HostOverlay o;
    o.kind = HostOverlay::Kind::Toast;
    o.text = text;
    return Add(std::move(o), type == 1 ? kLongToastMs : kShortToastMs);
}

int HostOverlays::ShowRatingPrompt() {
    HostOverlay o;
    o.kind = HostOverlay::Kind::RatingPrompt;
    o.text = "Enjoying the game? Rate us!";
    return Add(std::move(o));
}

int HostOverlays::ShowWebView(const std::string& url, const std::string& title) {
    HostOverlay o;
    o.kind = HostOverlay::Kind::WebView;
    o.url = url;
    o.title = title;
    return Add(std::move(o));
}

void HostOverlays::Dismiss(int id) {
    std::erase_if(S().overlays, [id](const HostOverlay& o) { return o.id == id; });
}

void HostOverlays::Clear() { S().overlays.clear(); }

std::vector<HostOverlay> HostOverlays::Active() {
    int64_t now = WallClock::NowMilliseconds();
    // Without the test for 0, prompts and web views would vanish at once. A toast expiring at
    // 12000 is still listed at 11999 and gone at 12000.
    std::erase_if(S().overlays, [now](const HostOverlay& o) { return o.expiresAtMs != 0 && now >= o.expiresAtMs; });
    return S().overlays;
}

}  // namespace engine::host::desktop
