// The game's one façade over the Android host: device language, identifiers,
// manifest meta-data, native toasts, the rating prompt and in-app web pages.
// Every call reaches the host by class and method name. Calls that the game
// can live without catch a host failure, log it as an error and answer "";
// Dp2Px, Px2Dp, ShowTips, showCommentPrompt and openWebView let it
// propagate (engine::host::AndroidJavaException). Main thread only.
#pragma once
#include <functional>
#include <string>

namespace VeskGames::Utils {

class GamePlugin {
public:
    static constexpr const char* kGamePluginClass = "cn.vesk.plugin.GamePlugin";
    static constexpr const char* kWebViewPluginClass = "cn.vesk.game.android.WebViewPlugin";

    static std::string GetLanguage();
    static std::string getAndroidMetaData(const std::string& key);
    // Shows a native toast when `isDebug`, or when the remote configuration
    // has arrived and allows native tips (the gate says so); otherwise does
    // nothing.
    static void ShowTips(const std::string& s, int type = 0, bool isDebug = false);
    // Whether non-debug toasts may show. The configuration, which sits above
    // this bridge, installs it; without one they never show.
    static void SetNativeTipsGate(std::function<bool()> gate);
    static int Dp2Px(int dp);
    static int Px2Dp(int px);
    static std::string GetLongitudeAndLatitude();
    static std::string GetUserAgent();
    static std::string GetOAID();
    static std::string GetIMEI();
    static std::string GetAndroidID();
    static void showCommentPrompt();
    static void openWebView(const std::string& url, const std::string& title);
};

}  // namespace VeskGames::Utils
