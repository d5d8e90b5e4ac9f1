/*
 * Builds the host classes the game reaches by their Java names and hands them to HostRegistry.
 * Handlers read the DesktopHost profile inside their lambdas, so an answer follows the profile as
 * it is at the call. Shared objects such as the activity and the telephony manager are made once
 * per install and kept alive by the lambdas that return them. Each carries the class name its own
 * methods are registered under, which links the chain from currentActivity through
 * getApplicationContext and getSystemService to getDeviceId.
 */
#include "engine/host/desktop/detail/AndroidClasses.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/host/AndroidJavaObject.h"
#include "engine/host/HostCallbacks.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/host/desktop/HostOverlays.h"

namespace engine::host::desktop::detail {

bool OpenInBrowser(const std::string& url);  // DesktopHost.cpp

namespace {

constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kResolverClass = "android.content.ContentResolver";
constexpr const char* kContextClass = "android.content.Context";
constexpr const char* kTelephonyClass = "android.telephony.TelephonyManager";

// Converting a double outside int's range is undefined, so the limits are tested before the cast.
// NaN is the one value unequal to itself and becomes 0.
int ClampToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

// One object per class, like the host's singletons and system services.
HostObjectPtr Single(const char* className) {
    return std::make_shared<HostObject>(className);
}

// The store's install referrer, answered into the named scene object once
// the profile's delay has passed (real time: the host does not run on the
// game's clock), on the main thread.
Routine AnswerReferrer(std::string receiver, std::string method, std::string referrer, float delay) {
    // The strings are taken by value because the routine goes on after CheckApkSource has
    // returned; references to its arguments would dangle once this wait ends.
    co_await WaitForSecondsRealtime(delay);
    HostCallbacks::SendMessage(receiver, method, referrer);
}

}  // namespace

// Adding 0.5 before floor rounds halves upwards: 5 dp at density 1.5 is 7.5 and gives 8, while -5
// dp is -7.5 and gives -7.
int DpToPx(int dp, float density) { return ClampToInt(std::floor(double(dp) * density + 0.5)); }
// 10 px at density 3 is 3.33 and gives 3. A density of 0 does not trap: 0 px divides to NaN and
// yields 0, a positive px to infinity and yields the largest int.
int PxToDp(int px, float density) { return ClampToInt(std::floor(double(px) / density + 0.5)); }

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up compare above the blank; as signed chars
    // they would be negative and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// Each HostClass is moved into the registry when its members are complete, so add new members
// before its Register call.
void InstallAndroidClasses() {
    auto plugin = Single("cn.vesk.plugin.GamePlugin");
    HostClass gamePlugin("cn.vesk.plugin.GamePlugin");
    gamePlugin.Static("getInstance", [plugin] { return plugin; })
        .Static("getAndroidMetaData",
                [](const std::string& key) {
                    // A lookup with find leaves the profile's map as it is; operator[] would
                    // insert an empty entry for each unknown key.
                    auto& m = DesktopHost::profile().metaData;
                    auto it = m.find(key);
                    return it == m.end() ? std::string() : it->second;
                })
        .Method("GetLanguage", [] { return DesktopHost::language(); })
        .Method("ShowTips",
                [](const std::string& text, int type) {
                    HostOverlays::ShowToast(text, type);
                    Log::Info("[host] toast: " + text);
                })
        .Method("Dp2Px", [](int dp) { return DpToPx(dp, DesktopHost::profile().screenDensity); })
        .Method("Px2Dp", [](int px) { return PxToDp(px, DesktopHost::profile().screenDensity); })
        .Method("GetLongitudeAndLatitude", [] { return DesktopHost::profile().location; })
        .Method("GetUserAgent", [] { return DesktopHost::profile().userAgent; });
    HostRegistry::Register(std::move(gamePlugin));

    auto webView = Single("cn.vesk.game.android.WebViewPlugin");
    HostClass webViewPlugin("cn.vesk.game.android.WebViewPlugin");
    webViewPlugin.Static("getInstance", [webView] { return webView; })
        .Method("ShowComment",
                [] {
                    HostOverlays::ShowRatingPrompt();
                    Log::Info("[host] rating prompt");
                })
        .Method("openWebView", [](const std::string& url, const std::string& title) {
            HostOverlays::ShowWebView(url, title);
            Log::Info("[host] web view: " + title + " " + url);
            // The overlay is already recorded here, so the profile flag and the address check
            // decide only about the extra browser page, not about what the game shows.
            if (!DesktopHost::profile().webViewOpensBrowser) return;
            if (!IsWebAddress(url)) {
                Log::Warning("[host] web view: not an http(s) address, not opened: " + url);
                return;
            }
            if (OpenInBrowser(url)) Log::Info("[host] web view opened in the browser");
        });
    HostRegistry::Register(std::move(webViewPlugin));

    auto activity = Single(kActivityClass);
    HostClass player(kPlayerClass);
    player.StaticField("currentActivity", [activity] { return activity; });
    HostRegistry::Register(std::move(player));

    auto resolver = Single(kResolverClass);
    auto context = Single(kContextClass);
    HostClass activityClass(kActivityClass);
    activityClass.Method("GetOAID", [] { return DesktopHost::profile().oaid; })
        .Method("getContentResolver", [resolver] { return resolver; })
        .Method("getApplicationContext", [context] { return context; });
    HostRegistry::Register(std::move(activityClass));
    // The resolver needs no members: its use here is as the argument of getString below, which
    // tests it for null and reads nothing from it.
    HostRegistry::Register(HostClass(kResolverClass));

    auto telephony = Single(kTelephonyClass);
    HostClass contextClass(kContextClass);
    // This value and the name getSystemService compares with must stay equal, or the game would
    // get a null telephony manager.
    contextClass.StaticField("TELEPHONY_SERVICE", [] { return std::string("phone"); })
        .Method("getSystemService", [telephony](const std::string& name) {
            // Unknown services are null, as on the phone.
            return name == "phone" ? telephony : HostObjectPtr();
        });
    HostRegistry::Register(std::move(contextClass));

    HostClass telephonyClass(kTelephonyClass);
    telephonyClass.Method("getDeviceId", [] {
        // Null and empty differ: a null IMEI raises the permission error, an empty one is returned
        // as an ordinary answer.
        const auto& imei = DesktopHost::profile().imei;
        if (!imei)
            throw AndroidJavaException("java.lang.SecurityException",
                                       "getDeviceId: The uid does not have the READ_PHONE_STATE permission");
        return *imei;
    });
    HostRegistry::Register(std::move(telephonyClass));

    auto installPlugin = Single("cn.vesk.plugin.GoogleInstallPlugin");
    HostClass googleInstall("cn.vesk.plugin.GoogleInstallPlugin");
    googleInstall.Static("getInstance", [installPlugin] { return installPlugin; })
        .Method("CheckApkSource", [](const std::string& receiver, const std::string& method) {
            const DeviceProfile& p = DesktopHost::profile();
            Log::Info("[host] install referrer asked; answers in " + std::to_string(p.installReferrerDelay) + " s");
            // With no delay the message is sent before CheckApkSource returns. Otherwise the
            // routine gets its own copy of the referrer, so a profile changed during the wait does
            // not alter the pending answer.
            if (p.installReferrerDelay <= 0)
                HostCallbacks::SendMessage(receiver, method, p.installReferrer);
            else
                Routines::Start(AnswerReferrer(receiver, method, p.installReferrer, p.installReferrerDelay), nullptr);
        });
    HostRegistry::Register(std::move(googleInstall));

    HostClass secure("android.provider.Settings$Secure");
    secure.Static("getString", [](const HostObjectPtr& resolverArg, const std::string& name) {
        // The resolver is checked before the name, so a null one throws even for a setting that
        // would otherwise read as "".
        if (!resolverArg)
            throw AndroidJavaException("java.lang.NullPointerException", "getString: the content resolver is null");
        return name == "android_id" ? DesktopHost::profile().androidId : std::string();
    });
    HostRegistry::Register(std::move(secure));
}

}  // namespace engine::host::desktop::detail
