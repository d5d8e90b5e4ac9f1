#include "engine/host/desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/files/Files.h"
#include "engine/host/HostJournal.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/SystemInfo.h"
#include "engine/host/desktop/HostOverlays.h"
#include "engine/host/desktop/detail/AndroidClasses.h"
#include "engine/host/desktop/detail/ApplicationClass.h"
#include "engine/host/desktop/detail/HostAdEvents.h"
#include "engine/host/desktop/detail/PluginClasses.h"
#include "engine/files/Files.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/AndroidNotificationCenter.h"
#include "engine/sdk/MaxSdk.h"

extern char** environ;

namespace engine::host::desktop {

namespace {

struct State {
    bool started = false;
    DeviceProfile profile;
    std::string profilePath;
    std::string language;
    std::vector<DesktopHost::Installer> installers;
    DesktopHost::BrowserOpener opener;
};
State& S() {
    // Created on first use, so AddInstaller works from a static initialiser in another file
    // whatever the order of initialisation.
    static State* s = new State();
    return *s;
}

bool LoadProfile(const std::string& path, DeviceProfile& out) {
    std::string text;
    if (Files::ReadAll(path, text) != FileRead::Ok) {
        Log::Error("Device profile cannot be read: " + path);
        return false;
    }
    // Parsed into a local, so out keeps its content when parsing fails.
    DeviceProfile p;
    if (!engine::json::Parse(text, p, path)) return false;  // Parse logs the reason
    out = std::move(p);
    return true;
}

// The install's own device: read it, or create it once.
std::string UseDefaultProfile(DeviceProfile& out) {
    std::string path = Application::persistentDataPath + "/" + DesktopHost::kDefaultProfileFile;
    if (Files::Exists(path)) {
        if (LoadProfile(path, out)) return path;
        // Keep the broken file for inspection; identifiers of this run are
        // new and not saved.
        Log::Error("Device profile " + path + " is unusable; this run uses a temporary device");
        out = DeviceProfile::Generated();
        // An empty path marks a profile that no file backs; Start reports it as "(temporary)".
        return "";
    }
    out = DeviceProfile::Generated();
    std::string text = engine::json::ToJson(out).dump(2) + "\n";
    // Replaced whole, so a killed first start never leaves half a profile.
    if (!Files::WriteAtomic(path, text)) {
        Log::Error("Device profile cannot be written: " + path);
        return "";
    }
    Log::Info("[host] created the device profile " + path);
    return path;
}

void CheckProfile(DeviceProfile& p, const std::string& path) {
    // The isfinite test is needed because infinity would pass "> 0". Repairs change only the
    // profile in memory; the file keeps its value.
    if (!(std::isfinite(p.screenDensity) && p.screenDensity > 0)) {
        Log::Warning("Device profile " + path + ": screenDensity must be a positive number; using 3");
        p.screenDensity = 3.0f;
    }
    if (!(std::isfinite(p.installReferrerDelay) && p.installReferrerDelay >= 0)) {
        Log::Warning("Device profile " + path + ": installReferrerDelay must be zero or more; using 0");
        p.installReferrerDelay = 0.0f;
    }
}

bool SpawnBrowser(const std::string& url) {
    // argv form, no shell: the address is one argument whatever it holds.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, with zero for success.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("[host] web view: xdg-open is not available");
        return false;
    }
    int status = 0;
    // Blocks until xdg-open exits and reaps the child, so no zombie process is left.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

namespace detail {
bool OpenInBrowser(const std::string& url) { return S().opener ? S().opener(url) : SpawnBrowser(url); }
}  // namespace detail

std::string DesktopHost::TagFromLocale(const std::string& value) {
    // Cuts the encoding or modifier: "pt_BR.UTF-8" is cut at index 5 and gives "pt_BR". Without
    // either mark the whole value is kept. "C.UTF-8" becomes "C" and is refused below.
    std::string tag = value.substr(0, value.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return "";
    // unsigned char matters: std::isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (unsigned char c : tag)
        if (!(std::isalnum(c) || c == '_' || c == '-')) return "";
    return tag;
}

std::string DesktopHost::DesktopLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first non-empty variable decides, even if it names no language: LC_ALL=C with
        // LANG=pt_BR gives "en_US", not "pt_BR".
        if (v && *v) {
            std::string tag = TagFromLocale(v);
            return tag.empty() ? "en_US" : tag;
        }
    }
    return "en_US";
}

bool DesktopHost::Start(const std::string& profilePath, const std::string& langOverride) {
    Stop();
    State& s = S();
    Application::EnsurePersistentDataPath();

    bool ok = true;
    DeviceProfile profile;
    if (!profilePath.empty() && LoadProfile(profilePath, profile)) {
        s.profilePath = profilePath;
    } else {
        if (!profilePath.empty()) {
            Log::Error("Device profile " + profilePath + " is not used; falling back to the default profile");
            ok = false;
        }
        s.profilePath = UseDefaultProfile(profile);
    }
    CheckProfile(profile, s.profilePath);
    s.profile = std::move(profile);

    if (!langOverride.empty())
        s.language = langOverride;
    else if (s.profile.language && !s.profile.language->empty())
        s.language = *s.profile.language;
    else
        s.language = DesktopLanguage();

    SystemInfo::deviceModel = s.profile.deviceModel;
    SystemInfo::operatingSystem = s.profile.operatingSystem;
    SystemInfo::deviceUniqueIdentifier = s.profile.deviceUniqueIdentifier;
    sdk::Adjust::SetGoogleAdId(s.profile.advertisingId);
    sdk::MaxSdk::Configure(s.profile.ads, s.profile.screenDensity, s.profilePath.empty() ? "(temporary)" : s.profilePath);
    sdk::Adjust::SetAttributionNetwork(s.profile.attributionNetwork);

    HostJournal::Open(Application::persistentDataPath + "/" + kJournalFile);
    // The phone keeps its notification channels and schedule across runs.
    const std::string notifications = Application::persistentDataPath + "/" + kNotificationsFile;
    sdk::AndroidNotificationCenter::SetStore(
        [notifications](std::string& text) { return Files::ReadAll(notifications, text) == FileRead::Ok; },
        [notifications](const std::string& text) { Files::WriteAtomic(notifications, text); });
    detail::InstallAndroidClasses();
    detail::InstallApplicationClass();
    detail::InstallPluginClasses();
    detail::InstallHostAdEvents(s.profile.ads.countryCode);
    for (Installer installer : s.installers) installer();
    s.started = true;

    nlohmann::ordered_json e;
    e["kind"] = "start";
    e["profile"] = s.profilePath;
    e["language"] = s.language;
    HostJournal::Write(e);
    Log::Info("[host] desktop host started: profile " + (s.profilePath.empty() ? "(temporary)" : s.profilePath) +
              ", language " + s.language);
    return ok;
}

void DesktopHost::Stop() {
    State& s = S();
    HostRegistry::Clear();
    detail::StopApplicationClass();
    detail::StopHostAdEvents();
    HostOverlays::Clear();
    sdk::AndroidNotificationCenter::SetStore(nullptr, nullptr);
    HostJournal::Close();
    s.started = false;
}

bool DesktopHost::IsStarted() { return S().started; }
DeviceProfile& DesktopHost::profile() { return S().profile; }
const std::string& DesktopHost::profilePath() { return S().profilePath; }
const std::string& DesktopHost::language() { return S().language; }

bool DesktopHost::AddInstaller(Installer installer) {
    // Duplicates are kept and would run twice. An installer added after Start first runs at the
    // next one.
    S().installers.push_back(installer);
    return true;
}

void DesktopHost::SetBrowserOpener(BrowserOpener opener) { S().opener = std::move(opener); }

}  // namespace engine::host::desktop
