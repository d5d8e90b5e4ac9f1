#include "game/platform/GamePlugin.h"

#include <exception>

#include "engine/Log.h"
#include "engine/host/AndroidJavaObject.h"
#include "game/platform/detail/AndroidId.h"

namespace VeskGames::Utils {

using engine::host::AndroidJavaClass;
using engine::host::AndroidJavaException;
using engine::host::AndroidJavaObject;

namespace {

AndroidJavaObject Plugin() {
    return AndroidJavaClass(GamePlugin::kGamePluginClass).CallStatic<AndroidJavaObject>("getInstance");
}

AndroidJavaObject WebViewPlugin() {
    return AndroidJavaClass(GamePlugin::kWebViewPluginClass).CallStatic<AndroidJavaObject>("getInstance");
}

AndroidJavaObject CurrentActivity() {
    return AndroidJavaClass(engine::host::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
}

// A function-local static is built on first use, so the gate can be installed even during static
// initialisation of another source file.
std::function<bool()>& TipsGate() {
    static std::function<bool()> gate;
    return gate;
}

std::string ErrorText(const std::exception& e) {
    if (auto* j = dynamic_cast<const AndroidJavaException*>(&e)) return j->ToString();
    return e.what();
}

// The catching form of a host read: the value, or "" after an error line.
template <class F>
std::string Guarded(const char* name, F read) {
    try {
        std::string v = read();
        engine::Log::Info(std::string(name) + "===" + v);
        return v;
    } catch (const std::exception& e) {
        // A permission the device does not grant is an answer, not a fault:
        // most phones refuse the device id to apps.
        auto* refused = dynamic_cast<const AndroidJavaException*>(&e);
        if (refused && refused->javaClass() == "java.lang.SecurityException")
            engine::Log::Info(std::string(name) + " not granted: " + ErrorText(e));
        else
            engine::Log::Error(std::string(name) + " Error" + ErrorText(e));
        return "";
    }
}

}  // namespace

std::string GamePlugin::GetLanguage() {
    try {
        std::string v = Plugin().Call<std::string>("GetLanguage");
        engine::Log::Info("language===" + v);
        return v;
    } catch (const std::exception& e) {
        engine::Log::Error("GetLanguage Error" + ErrorText(e));
        return "";
    }
}

std::string GamePlugin::getAndroidMetaData(const std::string& key) {
    try {
        return AndroidJavaClass(kGamePluginClass).CallStatic<std::string>("getAndroidMetaData", key);
    } catch (const std::exception& e) {
        engine::Log::Error("getAndroidMetaData Error" + ErrorText(e));
        return "";
    }
}

void GamePlugin::ShowTips(const std::string& s, int type, bool isDebug) {
    // An empty std::function throws when called, so the gate is tested for presence before it is
    // asked; a debug tip skips both.
    if (!isDebug && !(TipsGate() && TipsGate()())) return;
    Plugin().Call("ShowTips", s, type);
}

void GamePlugin::SetNativeTipsGate(std::function<bool()> gate) { TipsGate() = std::move(gate); }

int GamePlugin::Dp2Px(int dp) { return Plugin().Call<int>("Dp2Px", dp); }

int GamePlugin::Px2Dp(int px) { return Plugin().Call<int>("Px2Dp", px); }

std::string GamePlugin::GetLongitudeAndLatitude() {
    return Guarded("GetLongitudeAndLatitude", [] { return Plugin().Call<std::string>("GetLongitudeAndLatitude"); });
}

std::string GamePlugin::GetUserAgent() {
    return Guarded("GetUserAgent", [] { return Plugin().Call<std::string>("GetUserAgent"); });
}

std::string GamePlugin::GetOAID() {
    return Guarded("GetOAID", [] { return CurrentActivity().Call<std::string>("GetOAID"); });
}

std::string GamePlugin::GetIMEI() {
    // The telephony service comes from the application context under the name held in
    // TELEPHONY_SERVICE; a refusal at any step, such as a SecurityException, gives "".
    return Guarded("GetIMEI", [] {
        AndroidJavaObject context = CurrentActivity().Call<AndroidJavaObject>("getApplicationContext");
        std::string service = AndroidJavaClass("android.content.Context").GetStatic<std::string>("TELEPHONY_SERVICE");
        return context.Call<AndroidJavaObject>("getSystemService", service).Call<std::string>("getDeviceId");
    });
}

std::string GamePlugin::GetAndroidID() {
    return Guarded("GetAndroidID", [] { return detail::ReadAndroidId(); });
}

void GamePlugin::showCommentPrompt() { WebViewPlugin().Call("ShowComment"); }

void GamePlugin::openWebView(const std::string& url, const std::string& title) {
    WebViewPlugin().Call("openWebView", url, title);
}

}  // namespace VeskGames::Utils
