// The desktop stand-in for the Android host. It answers the host classes
// the game calls by name from a device profile (DeviceProfile), fails where
// the phone would (a missing class or method, the IMEI without the phone
// permission), shows native toasts, the rating prompt and the web view as
// its own overlays (HostOverlays), and journals every call in
// <persistent data>/host_journal.jsonl.
//
// Start once before the game's first host call:
//   DesktopHost::Start(options.device, options.lang);   // "" = defaults
// Without a profile path it uses <persistent data>/device_profile.json,
// writing one with generated identifiers on the first start, so the ids
// stay the same across runs of this install.
//
// It keeps the local-notification stand-in's channels and schedule in
// <persistent data>/notifications.json.
//
// Host classes it provides: "cn.vesk.plugin.GamePlugin",
// "cn.vesk.game.android.WebViewPlugin", kPlayerClass ("currentActivity":
// GetOAID, getContentResolver, getApplicationContext), "android.content.Context"
// (TELEPHONY_SERVICE; getSystemService), "android.telephony.TelephonyManager"
// (getDeviceId), "android.provider.Settings$Secure" (getString) and
// "cn.vesk.plugin.GoogleInstallPlugin" (getInstance; CheckApkSource answers
// the profile's installReferrer into the named scene object after
// installReferrerDelay seconds) and "cn.vesk.game.android.MyApplication"
// (static setStateListener: the listener's onForeground() runs when the
// window comes back after losing focus or being minimised), the analytics
// plugins "cn.vesk.plugin.RangersAppLogPlugin", "cn.vesk.plugin.ThinkingDataPlugin",
// "cn.vesk.plugin.UmengPlugin" and "cn.vesk.vesklib.AHPlugin" (getAHParams
// answers the profile's ahParams, "{}" by default), see PluginClasses. Like
// a phone's host it reports its ad SDK's impressions and clicks to the
// game's tracking manager (HostAdEvents).
// More classes join through AddInstaller (see there).
#pragma once
#include <functional>
#include <string>

#include "engine/host/desktop/DeviceProfile.h"

namespace engine::host::desktop {

class DesktopHost {
public:
    static constexpr const char* kDefaultProfileFile = "device_profile.json";
    static constexpr const char* kJournalFile = "host_journal.jsonl";
    // The local notifications' channels and schedule (AndroidNotificationCenter).
    static constexpr const char* kNotificationsFile = "notifications.json";

    // `profilePath` empty: the default profile of the persistent folder. A
    // given file that is missing or malformed is logged and the default
    // profile is used. `langOverride` non-empty replaces the profile's
    // language tag. Restarting replaces the earlier state. Returns false
    // when the given profile could not be used.
    static bool Start(const std::string& profilePath, const std::string& langOverride);
    // Removes the host classes and overlays and closes the journal.
    static void Stop();
    static bool IsStarted();

    // The live profile: answers read it at call time, so tests may change
    // it after Start (e.g. grant the phone permission by setting imei).
    static DeviceProfile& profile();
    // Path of the profile in use ("" for an in-memory fallback).
    static const std::string& profilePath();
    // The language tag GetLanguage answers.
    static const std::string& language();

    // Tag of a POSIX locale value: "pt_BR.UTF-8" -> "pt_BR"; "" for C,
    // POSIX, empty or anything that is not a plain tag.
    static std::string TagFromLocale(const std::string& value);
    // From LC_ALL, LC_MESSAGES, LANG (the first set one); "en_US" when none
    // names a language.
    static std::string DesktopLanguage();

    // A function that registers further host classes (HostRegistry) from
    // profile(); it runs at every Start after the built-in classes:
    //   static const bool registered = DesktopHost::AddInstaller(&InstallReferrerClasses);
    using Installer = void (*)();
    static bool AddInstaller(Installer installer);

    // Opens a web page in the desktop browser when the profile allows it
    // (webViewOpensBrowser) and the address is http(s). The default runs
    // xdg-open without a shell; tests replace it. Empty restores the default.
    using BrowserOpener = std::function<bool(const std::string& url)>;
    static void SetBrowserOpener(BrowserOpener opener);
};

}  // namespace engine::host::desktop
