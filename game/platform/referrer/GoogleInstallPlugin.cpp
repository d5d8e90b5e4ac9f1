/*
 * Fetches the store's referrer text through the host plugin, keeps it in PlayerPrefs and turns it
 * into an organic verdict. Init starts the request, and the answer arrives later in
 * AndroidCallBack, which stores the text and then runs CheckCallBack. GetInstallStatus runs the
 * same step at once when the text is already stored, so either order of answer and request ends in
 * one place. CheckState cuts the text into campaign values and evaluates the configured rule on
 * them. The first verdict handed out also sends two tracking events, guarded by a stored flag.
 */
#include "game/platform/referrer/GoogleInstallPlugin.h"

#include <cmath>
#include <exception>
#include <map>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/host/AndroidJavaObject.h"
#include "engine/host/MessageRegistry.h"
#include "engine/lua/LuaSandbox.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/ConfigManager.h"
#include "game/config/EvalUtils.h"
#include "game/config/GameConfig.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(GoogleInstallPlugin);
ENGINE_REGISTER_MESSAGE(GoogleInstallPlugin, AndroidCallBack);

using engine::PlayerPrefs;

namespace {

void Track(const char* eventName, std::map<std::string, std::string> parameters) {
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent(eventName, &parameters, nullptr);
}

}  // namespace

void GoogleInstallPlugin::Init() {
    // Set before the early return, so the seconds reported in CheckCallBack also count from this
    // start when the referrer was stored by an earlier run.
    initTime = engine::WallClock::NowMilliseconds();
    if (PlayerPrefs::HasKey(INSTALL_REFERRER_KEY)) return;
    try {
        engine::host::AndroidJavaObject plugin =
            engine::host::AndroidJavaClass(kHostClass).CallStatic<engine::host::AndroidJavaObject>("getInstance");
        // The host finds its way back by these two strings: the scene object's name and the method
        // registered above with ENGINE_REGISTER_MESSAGE. Renaming either one alone loses the
        // answer.
        plugin.Call("CheckApkSource", std::string(GoogleInstallCallObjName), std::string("AndroidCallBack"));
    } catch (const std::exception& e) {
        // No referrer then: a pending verdict request stays pending.
        engine::Log::Error(engine::Concat("GoogleInstallPlugin.CheckApkSource: ", e.what()));
    }
}

void GoogleInstallPlugin::GetInstallStatus(std::function<void(bool)> isOrganicCallBack) {
    checkCallBackAction = std::move(isOrganicCallBack);
    if (PlayerPrefs::HasKey(INSTALL_REFERRER_KEY)) CheckCallBack();
}

void GoogleInstallPlugin::AndroidCallBack(const std::string& state) {
    engine::Log::Info("GoogleInstallPlugin.getInstallReferrer" + state);
    // Stored before CheckCallBack, because CheckState reads the text back from PlayerPrefs and not
    // from an argument.
    PlayerPrefs::SetString(INSTALL_REFERRER_KEY, state);
    CheckCallBack();
}

std::string GoogleInstallPlugin::InstallReferrer() { return PlayerPrefs::GetString(INSTALL_REFERRER_KEY, ""); }

bool GoogleInstallPlugin::isOrganic() { return PlayerPrefs::GetInt(IS_ORGANIC_KEY, 0) == 1; }

void GoogleInstallPlugin::CheckCallBack() {
    if (!checkCallBackAction) return;
    // Taken first: the callback may ask again, and that request must stay.
    std::function<void(bool)> callback = std::move(checkCallBackAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the test
    // at the top relies on that.
    checkCallBackAction = nullptr;
    // CheckState runs first and stores the verdict that isOrganic() reads for the event below. If
    // the callback asks again, a nested CheckCallBack sends the events and sets the flag, and this
    // outer call then stops at the next line.
    callback(CheckState());
    if (PlayerPrefs::GetInt(INSTALL_REFERRER_TRACK_KEY, 0) == 1) return;
    const double seconds = double(engine::WallClock::NowMilliseconds() - initTime) / 1000.0;
    Track("GoogleInstallReferrerOrganicJudgement",
          {{"seconds", engine::ToString(int64_t(std::llround(seconds)))}, {"organic", isOrganic() ? "true" : "false"}});
    Track("GoogleInstallReferrer", {{INSTALL_REFERRER_KEY, InstallReferrer()}});
    PlayerPrefs::SetInt(INSTALL_REFERRER_TRACK_KEY, 1);
}

std::string GoogleInstallPlugin::ParamValue(const std::string& referrer, const char* name) {
    size_t start = 0;
    for (;;) {
        // Walks the parts between "&" signs without copying them. For "utm_source=a=b" the first
        // "=" is at 10 and the next at 12, so one character from 11 is taken: "a". With no second
        // "=", npos as the length takes the rest of the part.
        const size_t amp = referrer.find('&', start);
        const std::string_view part(referrer.data() + start,
                                    (amp == std::string::npos ? referrer.size() : amp) - start);
        if (part.find(name) != std::string_view::npos) {
            const size_t eq = part.find('=');
            if (eq == std::string_view::npos) return "";
            const size_t next = part.find('=', eq + 1);
            return std::string(part.substr(eq + 1, next == std::string_view::npos ? next : next - eq - 1));
        }
        if (amp == std::string::npos) return "";
        start = amp + 1;
    }
}

bool GoogleInstallPlugin::CheckState() {
    const std::string referrer = InstallReferrer();
    const std::string utmSource = ParamValue(referrer, KEY_UTM_SOURCE);
    const std::string utmContent = ParamValue(referrer, KEY_UTM_CONTENT);
    const std::string utmCampaign = ParamValue(referrer, KEY_UTM_CAMPAIGN);
    const std::string anId = ParamValue(referrer, KEY_ANID);
    const std::string utmMedium = ParamValue(referrer, KEY_UTM_MEDIUM);
    engine::Log::Info(engine::Concat("utmSource:", utmSource, "utmContent", utmContent, "utmCampaign", utmCampaign,
                                     "anId", anId, "utmMedium", utmMedium));
    // These names are the variables an organicEvalExpression can use, so renaming one breaks the
    // rules written against it.
    const std::vector<engine::lua::Global> values = {{"utmSource", utmSource},
                                                     {"utmContent", utmContent},
                                                     {"utmCampaign", utmCampaign},
                                                     {"anId", anId},
                                                     {"utmMedium", utmMedium}};
    const auto config = VeskGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
    const bool organic = VeskGames::Utils::EvalUtils::EvalExpression2(config->organicEvalExpression, values);
    PlayerPrefs::SetInt(IS_ORGANIC_KEY, organic ? 1 : 0);
    engine::Log::Info(organic ? "InstallReferrer===自然量" : "InstallReferrer===非自然量");
    return organic;
}
