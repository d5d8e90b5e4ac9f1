/*
 * Loads the app configuration once, derives lookup tables from it and translates event names for
 * the trackers. Instance() parses the resource, runs init(), moves the report addresses to the
 * chosen server and only then stores the record, so callers get null or a fully processed one. The
 * cached record, the quit hook, the resource path and the server base share one state object,
 * which an engine reset puts back to its defaults. Within init() the order matters: an odd event
 * list ends it early, and the log switch comes last.
 */
#include "game/config/AppConfig.h"

#include <exception>
#include <memory>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/i18n/detail/SystemLanguage.h"
#include "game/platform/GamePlugin.h"

namespace VeskGames::BuildTools::Config {

namespace {

struct State {
    std::unique_ptr<AppConfig> instance;
    std::function<void()> quitHook;
    std::string resourcePath = AppConfig::kResourcePath;
    std::string serverBase;
};
// Allocated on first use and never deleted, so code running during static destruction at exit can
// still reach it.
State& S() {
    static State* s = new State();
    return *s;
}

const bool resetHook = engine::Engine::AddResetHook([] {
    S().instance.reset();
    S().quitHook = nullptr;
    S().resourcePath = AppConfig::kResourcePath;
    S().serverBase.clear();
    // The record switches the log off in release builds; a reset starts
    // from the engine's own default again.
    engine::Log::SetEnabled(true);
});

void DefaultQuit() { engine::Application::Quit(3); }

// Adds the pairs of `list` (name, translated name, ...) to `dict`; a name
// given twice keeps its first translation.
void AddPairs(const std::vector<std::string>& list, std::map<std::string, std::string>& dict, const char* field) {
    // The bound i + 1 < size drops an unpaired last entry: {"a", "b", "c"} adds a -> b and ignores
    // "c". The Adjust list relies on this when no Adjust key is set, since its length is not
    // checked then.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        if (!dict.emplace(list[i], list[i + 1]).second)
            engine::Log::Warning(engine::Concat(AppConfig::kResourcePath, ": ", field, " names \"", list[i],
                                                "\" twice; the first pair is kept"));
    }
}

void ApplyServerBase(AppConfig& config, const std::string& base) {
    config.reportServerUrl = AppConfig::WithServer(config.reportServerUrl, base);
    config.errorReportUrl = AppConfig::WithServer(config.errorReportUrl, base);
}

// Each search starts again from the beginning, so a marker that forms when an erase joins its two
// sides is removed too. "#S#One#S#Off" becomes "OneOff".
std::string Without(std::string text, std::string_view marker) {
    for (size_t at; (at = text.find(marker)) != std::string::npos;) text.erase(at, marker.size());
    return text;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& AppConfig::ThinkingdatEventTable() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"APP_Active", "APP_Active"},
        {"EnterGame", "APP_Open"},
        {"Uparpu_RewardedVideo_Show", "AD_Show_REWARD"},
        {"Uparpu_Interstitial_Show", "AD_Show_INT"},
        {"Uparpu_Image_Interstitial_Show", "AD_Show_INT_CARD"},
        {"Uparpu_Image_Interstitial_Click", "AD_Click_INT_CARD"},
        {"Uparpu_Banner_Show", "AD_Show_BANNER"},
        {"Uparpu_Banner_Click", "AD_Click_BANNER"},
        {"Uparpu_RewardedVideo_Click", "AD_Click_REWARD"},
        {"Uparpu_Interstitial_Click", "AD_Click_INT"},
        {"Uparpu_Splash_Show", "AD_Show_SPLASH"},
        {"Uparpu_Splash_Click", "AD_Click_SPLASH"},
        {"Uparpu_Native_Show", "AD_Show_NATIVE"},
        {"Uparpu_Native_Click", "AD_Click_NATIVE"},
        {"Withdraw", "Withdraw"},
        {"Level_Start", "Level_Start"},
        {"Level_Finish", "Level_Finish"},
        {"Get_Coin", "Get_Coin"},
    };
    return table;
}

const std::map<std::string, std::string>& AppConfig::trackingIOEventDictShare() {
    static const std::map<std::string, std::string> share = [] {
        const auto& table = ThinkingdatEventTable();
        // Takes the rows by position: "Withdraw" is the 15th and last one shared, "Level_Start"
        // the first left out. A row inserted above them, or a new row order, changes what is
        // shared.
        return std::map<std::string, std::string>(table.begin(), table.begin() + 15);
    }();
    return share;
}

AppConfig* AppConfig::Instance() {
    State& s = S();
    if (s.instance) return s.instance.get();
    try {
        std::optional<std::string> text = engine::Resources::LoadText(s.resourcePath);
        if (!text) {
            engine::Log::Error(engine::Concat(s.resourcePath, ": the app configuration is missing"));
            return nullptr;
        }
        auto config = std::make_unique<AppConfig>();
        if (!engine::json::Parse(*text, *config, s.resourcePath)) return nullptr;  // Parse logs why
        // The record is not cached yet here, so nothing called from init() may use Instance(): it
        // would find no record and begin another load.
        config->init();
        ApplyServerBase(*config, s.serverBase);
        s.instance = std::move(config);
    } catch (const std::exception& e) {
        engine::Log::Exception(engine::Concat(s.resourcePath, ": ", e.what()));
        s.instance.reset();
        return nullptr;
    }
    // Reached once per load, with the record already stored; later calls return at the top and
    // show no second toast.
    if (s.instance->debug) {
        // A host without toasts must not cost the whole configuration.
        try {
            Utils::GamePlugin::ShowTips("Debug模式", 1, true);
        } catch (const std::exception& e) {
            engine::Log::Error(engine::Concat("Debug模式 toast: ", e.what()));
        }
    }
    return s.instance.get();
}

void AppConfig::SetQuitHook(std::function<void()> hook) { S().quitHook = std::move(hook); }

void AppConfig::SetResourcePath(std::string path) {
    S().resourcePath = path.empty() ? kResourcePath : std::move(path);
    // Frees the cached record, so pointers that Instance() returned before this call must not be
    // used afterwards.
    S().instance.reset();
}

void AppConfig::SetServerBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    S().serverBase = std::move(base);
    if (S().instance) ApplyServerBase(*S().instance, S().serverBase);
}

std::string AppConfig::WithServer(const std::string& url, const std::string& base) {
    const size_t scheme = url.find("://");
    if (base.empty() || scheme == std::string::npos) return url;
    const size_t path = url.find_first_of("/?#", scheme + 3);
    return base + (path == std::string::npos ? std::string() : url.substr(path));
}

void AppConfig::init() {
    if (!adLoadType.empty()) {
        static const char* names[] = {"NONE", "Percent", "Composite", "PercentEach"};
        int found = -1;
        // The index in names is the stored value, so the order must match the numbers listed at
        // adLoadTypeEnum. An empty adLoadType skips the block and leaves 0 without an error.
        for (int i = 0; i < 4; ++i)
            if (adLoadType == names[i]) found = i;
        if (found < 0)
            engine::Log::Error(engine::Concat(kResourcePath, ": adLoadType \"", adLoadType,
                                              "\" is none of NONE, Percent, Composite, PercentEach; NONE is used"));
        adLoadTypeEnum = found < 0 ? 0 : found;
    }
    // Returning here skips all that follows: the ThinkingData table, the Adjust pairs, saving the
    // channel id and the log switch. Instance() still hands out the record.
    if (trackingIOEvent.size() % 2 != 0) {
        engine::Log::Error("热云事件配置长度必须是偶数!");
        return;
    }
    AddPairs(trackingIOEvent, trackingIOEventDict, "trackingIOEvent");
    if (!thinkingdatEvent.empty()) {
        engine::Log::Error("移除thinkingdatEvent配置");
        // A hook that returns lets init() carry on, so the file's list is still replaced by the
        // built-in one below.
        if (S().quitHook)
            S().quitHook();
        else
            DefaultQuit();
    }
    thinkingdatEvent.clear();
    for (const auto& [name, translated] : ThinkingdatEventTable()) {
        thinkingdatEvent.push_back(name);
        thinkingdatEvent.push_back(translated);
        thinkingdatEventDict.emplace(name, translated);
    }
    // An odd list counts as an error only with an Adjust key; without one its complete pairs are
    // still mapped.
    if (!adjustKey.empty() && adjustTrackEvent.size() % 2 != 0) {
        engine::Log::Error("adjust事件配置有误!");
        return;
    }
    AddPairs(adjustTrackEvent, adjustTrackEventDict, "adjustTrackEvent");
    // Must run before the log switch below, or a release build would lose the line. The call also
    // saves the channel id on the first start.
    engine::Log::Info("channelID is " + GetChannelID());
    if (debug)
        Utils::GameUtils::DebugLogState(true);
    else
        Utils::GameUtils::DebugLogState(!Utils::GamePlugin::getAndroidMetaData("VKShow").empty());
}

std::string AppConfig::GetChannelID() {
    const std::string meta = Utils::GamePlugin::getAndroidMetaData("VKChannelID");
    // The member follows the current meta-data while the returned id follows the preference. After
    // a first start with "A", a build with "B" sets channelID to "B" but still returns "A".
    if (!meta.empty()) channelID = meta;
    const std::string candidate = channelID;
    const std::string c = engine::PlayerPrefs::HasKey(kChannelIdKey)
                              ? engine::PlayerPrefs::GetString(kChannelIdKey)
                              : candidate;
    engine::PlayerPrefs::SetString(kChannelIdKey, c);
    return c;
}

const LocalizedConfig* AppConfig::GetLocalizedConfig(const std::string& langName) const {
    if (!localizedConfigs || localizedConfigs->empty()) return nullptr;
    // The returned pointer refers to an element of this record's list, so it is valid only as long
    // as the record and that list stay unchanged.
    for (const LocalizedConfig& c : *localizedConfigs)
        if (c.lang == langName) return &c;
    return &localizedConfigs->front();
}

std::string AppConfig::lang() {
    switch (i18n::CurrentSystemLanguage()) {
        case i18n::SystemLanguage::Chinese:
        case i18n::SystemLanguage::ChineseSimplified:
        case i18n::SystemLanguage::ChineseTraditional: return "cn";
        default: return "en";
    }
}

std::optional<std::string> AppConfig::GetThinkingdatEvent(const std::string& eventName) const {
    // A marked name skips the table, which lets an event reach this tracker without having an
    // entry there.
    if (eventName.find("#S#") != std::string::npos) return Without(eventName, "#S#");
    auto it = thinkingdatEventDict.find(eventName);
    if (it == thinkingdatEventDict.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AppConfig::GetAdjustTrackEvent(const std::string& eventName) const {
    auto it = adjustTrackEventDict.find(eventName);
    if (it == adjustTrackEventDict.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AppConfig::GetTrackingIOEvent(const std::string& eventName) const {
    if (eventName.find("#T#") != std::string::npos) return Without(eventName, "#T#");
    if (auto it = trackingIOEventDict.find(eventName); it != trackingIOEventDict.end()) return it->second;
    // The file's own pairs were tried first, so they override a shared name. The shared table is
    // static and therefore answers even when init() stopped early.
    const auto& share = trackingIOEventDictShare();
    if (auto it = share.find(eventName); it != share.end()) return it->second;
    return std::nullopt;
}

}  // namespace VeskGames::BuildTools::Config
