/*
 * Turns rewarded closes into persisted counters and, from those, into one-time tracking signals.
 * OnLoad must run before the configuration is delivered, because it decides activation and
 * subscribes Init and RemoteInit, which store the configuration. From then on CloseHandler drives
 * everything: it updates the counters, signals the registration, then evaluates the configured
 * conditions. Counters and fired flags live in PlayerPrefs and outlast a restart, while the
 * activation flags and the single instance last for one run.
 */
#include "game/ads/RewardAdCloseHandler.h"

#include <cmath>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/AppConfig.h"
#include "game/config/EvalUtils.h"
#include "game/config/GameConfigHelper.h"
#include "game/config/TrackIoConfig.h"
#include "game/frame/DelayToInvoke.h"
#include "game/frame/GameUtils.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/DataTrackingManager.h"

namespace VeskGames::ad {

using engine::PlayerPrefs;
using Utils::EvalUtils;
using Utils::GameUtils;

namespace {

bool started = false;  // OnLoad ran in this run

// Gives access to the holder without creating the instance, which Instance() would do; the reset
// and the delayed judgement rely on that difference.
std::unique_ptr<RewardAdCloseHandler>& Held() {
    static std::unique_ptr<RewardAdCloseHandler> held;
    return held;
}

// Logged first, so the text is kept even when the platform call throws; the failure never reaches
// the caller.
void Tip(const std::string& text) {
    engine::Log::Info("tip: " + text);
    try {
        Utils::GamePlugin::ShowTips(text, 0, false);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("RewardAdCloseHandler: the tip could not be shown: ") + e.what());
    }
}

// A missing app configuration gives the same empty key as an unset one, so both leave the handler
// inactive.
std::string TrackingIOKey() {
    const auto* app = BuildTools::Config::AppConfig::Instance();
    return app ? app->trackingIOKey : std::string();
}

int64_t NowSeconds() { return GameUtils::CurrentTimeMillis() / 1000; }

// Registered during static initialisation. The hook clears only what is held in memory; the
// preferences are left alone, so the ledger continues in the next run.
const bool kReset = engine::Engine::AddResetHook([] {
    Held().reset();
    started = false;
    RewardAdCloseHandler::isInit = false;
    RewardAdCloseHandler::trackingIOIsInit = false;
});

}  // namespace

bool RewardAdCloseHandler::isInit = false;
bool RewardAdCloseHandler::trackingIOIsInit = false;

RewardAdCloseHandler* RewardAdCloseHandler::Instance() {
    if (!Held()) Held() = std::make_unique<RewardAdCloseHandler>();
    return Held().get();
}

void RewardAdCloseHandler::OnLoad() {
    // A second pass would subscribe the configuration handlers again.
    if (started) return;
    started = true;
    isInit = !TrackingIOKey().empty();
    if (!isInit) return;
    // The handlers look the instance up at each delivery instead of capturing a pointer, which a
    // reset would leave dangling.
    Config::GameConfigHelper::SetonRemoteConfigLoadedEvent(
        [](std::shared_ptr<Config::IGameConfig> c) { Instance()->RemoteInit(std::move(c)); });
    Config::GameConfigHelper::SetonConfigLoadedEvent(
        [](std::shared_ptr<Config::IGameConfig> c) { Instance()->Init(std::move(c)); });
    RecordRegisterTime();
}

void RewardAdCloseHandler::RecordRegisterTime() {
    // The first value has to stay: this runs at load and at each configuration, and a rewrite
    // would restart the minutes, hours and days counted from it.
    if (PlayerPrefs::HasKey(kTrackIOFirstTime)) return;
    const int64_t now = NowSeconds();
    PlayerPrefs::SetInt(kTrackIOFirstTime, int(now));
    engine::Log::Info(engine::Concat("添加注冊時間", now));
}

void RewardAdCloseHandler::Init(std::shared_ptr<Config::IGameConfig> config) {
    if (!isInit) return;
    // Errors end here, so a bad configuration does not disturb whoever delivers it.
    try {
        CommonInit(std::move(config));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("RewardAdCloseHandler Init") + e.what());
    }
}

void RewardAdCloseHandler::RemoteInit(std::shared_ptr<Config::IGameConfig> config) {
    if (!isInit) return;
    try {
        CommonInit(std::move(config));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("RewardAdCloseHandler RemoteInit") + e.what());
    }
}

void RewardAdCloseHandler::CommonInit(std::shared_ptr<Config::IGameConfig> config) {
    if (config && config->shouldOpenNativeTips()) Tip("提示开启");
    RecordRegisterTime();
    gameConfig = std::move(config);
    // Runs a frame later and asks Held() for the instance, so after a reset in between it does
    // nothing instead of using a deleted object. Without an ad only the plain count rule in
    // TrackIOJudge can be met.
    DelayToInvoke::StartDelayToInvokeDoNextFrame([] {
        if (Held()) Held()->TrackIOJudge(nullptr);
    });
}

std::shared_ptr<Config::IGameConfig> RewardAdCloseHandler::GameConfig() {
    if (!gameConfig) Tip("GameConfig Error Null");
    return gameConfig;
}

int RewardAdCloseHandler::OpenRewardAdTimes() { return PlayerPrefs::GetInt(kOpenRewardAdTimes, 0); }
// The sum is kept as a 32-bit float and only widened here, so ten closes at 0.1 give about
// 1.0000001, not 1.0.
double RewardAdCloseHandler::Contribution() { return double(PlayerPrefs::GetFloat(kContribution, 0)); }
int RewardAdCloseHandler::AdConditionTimes() { return PlayerPrefs::GetInt(kAdConditionTimes, 0); }
int RewardAdCloseHandler::RegisterTime() { return PlayerPrefs::GetInt(kTrackIOFirstTime, 0); }

// Keeps the fraction: 90 seconds after registration give 1.5.
double RewardAdCloseHandler::MinutesSinceRegister() { return double(NowSeconds() - RegisterTime()) / 60.0; }

std::string RewardAdCloseHandler::LedgerLine() {
    return engine::Concat("CheckReYunRewardTenTrack RewardShowCount", OpenRewardAdTimes(), "====Contribution====",
                          Contribution(), "========AdConditionTimes==========", AdConditionTimes());
}

// The ledger is updated before the registration and the conditions are tested, so the current
// close already counts for both. A null ad leaves the ledger as it is, yet both tests still run.
void RewardAdCloseHandler::CloseHandler(const AdInfo* adInfo) {
    if (!isInit || TrackingIOKey().empty()) return;
    const std::shared_ptr<Config::IGameConfig> config = GameConfig();
    if (!config) return;
    const TrackIoConfig* trackIo = config->getTrackIoConfig();
    if (adInfo) {
        // Summed as the 32-bit float the preference holds.
        PlayerPrefs::SetFloat(kContribution, PlayerPrefs::GetFloat(kContribution, 0) + float(adInfo->price));
        PlayerPrefs::SetInt(kOpenRewardAdTimes, OpenRewardAdTimes() + 1);
        // Without a track configuration the default threshold of TrackIoConfig applies; an eCPM
        // equal to the threshold counts as high.
        const double highEcpm = trackIo ? trackIo->RV10Ecpm : TrackIoConfig{}.RV10Ecpm;
        if (adInfo->ecpm >= highEcpm) PlayerPrefs::SetInt(kAdConditionTimes, AdConditionTimes() + 1);
        TrackIOJudge(adInfo);
        engine::Log::Info(LedgerLine());
    }
    // With a threshold of 5 the fifth priced close signals. Testing for at least, not equal, also
    // covers a later configuration that lowers the threshold below the count already reached.
    if (OpenRewardAdTimes() >= config->getOpenRedTimes() && PlayerPrefs::GetInt(kTrackingRegister, 0) == 0) {
        // Set before the signal goes out, so a failing call does not lead to a second one.
        PlayerPrefs::SetInt(kTrackingRegister, 1);
        const auto* app = BuildTools::Config::AppConfig::Instance();
        if (app && app->debug) Tip("===TrackingRegister====");
        Tracking::DataTrackingManager::Instance()->trackingRegister();
    }
    if (PlayerPrefs::GetInt(kTrackIOInit, 0) != 1) return;
    // An exception ends the checks for this close only; flags set before it stay set.
    try {
        CheckCurrent();
        CheckOlder();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("RewardAdCloseHandler CloseHandler: ") + e.what());
    }
}

// Conditions and event names are matched by index. Each condition goes from unset to fired at most
// once, and its flag is tested before the expression, so a fired one is not evaluated again.
void RewardAdCloseHandler::CheckList(const std::string& key, const std::vector<std::string>* evals,
                                     const std::vector<std::string>* events) {
    if (!evals) return;
    for (size_t i = 0; i < evals->size(); ++i) {
        const std::string& expression = (*evals)[i];
        if (expression.empty()) continue;
        // The position is the condition's identity: the first trackIo entry uses "RVEventrackIo1",
        // and an empty entry still takes up its number. Reordering a configured list would tie old
        // flags to other conditions.
        const std::string flag = RVEventKey + key + engine::ToString(i + 1);
        if (PlayerPrefs::GetInt(flag, 0) == 1) continue;
        // An entry without its event stays unset, so a later list that
        // names it can still fire; the entries after it are checked.
        if (!events || i >= events->size() || (*events)[i].empty()) {
            engine::Log::Error(engine::Concat("RewardAdCloseHandler: condition ", i + 1, " of ", key,
                                              " has no event name; skipped"));
            continue;
        }
        // These four names are what an expression can refer to; the counts are passed as integers,
        // the price sum and the minutes as doubles.
        const bool met = EvalUtils::EvalExpression2(expression, {{"times", int64_t(OpenRewardAdTimes())},
                                                                  {"contribution", Contribution()},
                                                                  {"conditionTimes", int64_t(AdConditionTimes())},
                                                                  {"timesLimit", MinutesSinceRegister()}});
        if (!met) continue;
        // Stored before sending, so an event whose sending throws is not tried again; the catch
        // lets the entries after it go on.
        PlayerPrefs::SetInt(flag, 1);
        try {
            Tracking::DataTrackingManager::Instance()->trackEvent((*events)[i], nullptr, nullptr);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("RewardAdCloseHandler: ") + e.what());
        }
    }
}

void RewardAdCloseHandler::CheckCurrent() {
    engine::Log::Info(LedgerLine() + engine::Concat("====TotalMinutes===", MinutesSinceRegister()));
    const TrackIoConfig* c = gameConfig ? gameConfig->getTrackIoConfig() : nullptr;
    if (!c) return;
    // An absent list becomes a null pointer, which CheckList accepts: no conditions means nothing
    // to do, no events means each open condition is reported and skipped.
    CheckList(trackIoKey, c->TrackIOEval ? &*c->TrackIOEval : nullptr, c->TrackIOEvents ? &*c->TrackIOEvents : nullptr);
    CheckList(shuShuKey, c->ShuShuEval ? &*c->ShuShuEval : nullptr, c->ShuShuEvents ? &*c->ShuShuEvents : nullptr);
}

void RewardAdCloseHandler::CheckOlder() {
    const TrackIoConfig* c = gameConfig ? gameConfig->getTrackIoConfig() : nullptr;
    if (!c || !c->RV10Eval) return;
    // Whole days: 86399 seconds give 0 and are still checked, 86400 give 1 and end the check.
    const int64_t days = (NowSeconds() - RegisterTime()) / 86400;
    if (days >= 1) {
        engine::Log::Info(engine::Concat("CheckReYunRewardTenTrack RegisterTime", days));
        return;
    }
    const std::vector<std::string>& evals = *c->RV10Eval;
    for (size_t i = 0; i < evals.size(); ++i) {
        std::vector<engine::lua::Global> values;
        // An expression gets just the one value that belongs to its place, so the second can use
        // contribution but not times; from the fourth on there is none.
        if (i == 0) values.push_back({"times", int64_t(OpenRewardAdTimes())});
        else if (i == 1) values.push_back({"contribution", Contribution()});
        else if (i == 2) values.push_back({"conditionTimes", int64_t(AdConditionTimes())});
        const std::string flag = RVEventKey + engine::ToString(i + 1);
        if (PlayerPrefs::GetInt(flag, 0) == 1) continue;
        // A met condition only sets its flag here; no event is sent.
        if (EvalUtils::EvalExpression2(evals[i], values)) PlayerPrefs::SetInt(flag, 1);
    }
    engine::Log::Info(LedgerLine());
}

bool RewardAdCloseHandler::TrackIOJudge(const AdInfo* adInfo) {
    if (trackingIOIsInit) {
        engine::Log::Info("===TrackIOInitEd===");
        return false;
    }
    if (!gameConfig) return false;
    const auto* app = BuildTools::Config::AppConfig::Instance();
    if (!app || !app->trackingIOManualInit || PlayerPrefs::GetInt(kTrackIOInit, 0) == 1) return false;
    const TrackIoConfig* c = gameConfig->getTrackIoConfig();
    const std::string eval = c && c->trackIOInitEval ? *c->trackIOInitEval : std::string();
    // Without an expression the number of priced closes alone decides.
    if (eval.empty()) return OpenRewardAdTimes() >= gameConfig->getTrackIOInit();
    // The expression may use the ad's eCPM, so it is not evaluated without an ad.
    if (!adInfo) return false;
    // Whole hours: 3599 seconds after registration still count as 0.
    const int64_t hours = (NowSeconds() - RegisterTime()) / 3600;
    return EvalUtils::EvalExpression2(eval, {{"ecpm", adInfo->ecpm},
                                             {"hour", hours},
                                             {"contribution", Contribution()},
                                             {"times", int64_t(OpenRewardAdTimes())}});
}

}  // namespace VeskGames::ad
