// What the desktop host shows over the game on its own: native toasts, the
// rate-the-app prompt and the web view. They are records a renderer draws;
// the game never sees them as scene objects. Toasts expire by the wall
// clock; the prompt and the web view stay until dismissed. Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::host::desktop {

struct HostOverlay {
    enum class Kind { Toast, RatingPrompt, WebView };
    int id = 0;
    Kind kind = Kind::Toast;
    std::string text;   // toast text or prompt text
    std::string title;  // web view
    std::string url;    // web view (shown, never loaded)
    int64_t shownAtMs = 0;
    int64_t expiresAtMs = 0;  // 0: until dismissed
};

class HostOverlays {
public:
    // Android's short and long toast durations (type 0 and 1).
    static constexpr int64_t kShortToastMs = 2000;
    static constexpr int64_t kLongToastMs = 3500;

    // A new toast replaces the one on screen, as a toast plugin does.
    static int ShowToast(const std::string& text, int type);
    static int ShowRatingPrompt();
    static int ShowWebView(const std::string& url, const std::string& title);
    static void Dismiss(int id);
    static void Clear();
    // The overlays on screen now (expired toasts dropped), oldest first.
    static std::vector<HostOverlay> Active();
};

}  // namespace engine::host::desktop
