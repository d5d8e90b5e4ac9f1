// Sees every rewarded close the ad manager hands over and keeps a small
// persisted ledger of the player's rewarded viewing: how many closes came
// with a price ("OpenRewardAdTimes"), their summed price ("contribution", a
// 32-bit float), how many had a high eCPM ("AdConditionTimes") and when the
// player was first seen ("TrackIOFirstTime", Unix seconds). Once enough
// ads were watched (getOpenRedTimes) it signals the tracking registration
// once ("TrackingRegister"). While the preference "TrackIOInit" holds 1 it
// evaluates the configured conditions (TrackIoConfig: TrackIOEval with
// TrackIOEvents, ShuShuEval with ShuShuEvents, and the older RV10Eval)
// over that ledger; each condition that becomes true fires its event once
// per installation (flags "RVEven" + list key + index from 1).
// Active only when the app configuration has a trackingIOKey. Main thread.
#pragma once

#include <memory>
#include <string>

#include "game/ads/AdInfo.h"
#include "game/config/IGameConfig.h"

namespace VeskGames::ad {

class RewardAdCloseHandler {
public:
    static constexpr const char* kOpenRewardAdTimes = "OpenRewardAdTimes";
    static constexpr const char* kContribution = "contribution";
    static constexpr const char* kAdConditionTimes = "AdConditionTimes";
    static constexpr const char* kTrackIOFirstTime = "TrackIOFirstTime";
    static constexpr const char* kTrackingRegister = "TrackingRegister";
    static constexpr const char* kTrackIOInit = "TrackIOInit";

    static RewardAdCloseHandler* Instance();
    // Set at load: the app configuration names a trackingIOKey.
    static bool isInit;
    static bool trackingIOIsInit;  // nothing sets it

    const std::string RVEventKey = "RVEven";
    const std::string trackIoKey = "trackIo";
    const std::string shuShuKey = "shushu";
    std::shared_ptr<Config::IGameConfig> gameConfig;

    // The start of a run, before the first configuration arrives (the
    // start-up gate calls it): activation, the configuration subscriptions,
    // the registration time. Once per run.
    static void OnLoad();

    // The configuration (first and remote deliveries).
    void Init(std::shared_ptr<Config::IGameConfig> config);
    void RemoteInit(std::shared_ptr<Config::IGameConfig> config);
    // A rewarded close; `adInfo` may be null.
    void CloseHandler(const AdInfo* adInfo);

    // The configuration; null (with the tip "GameConfig Error Null") before it.
    std::shared_ptr<Config::IGameConfig> GameConfig();
    static int OpenRewardAdTimes();
    static double Contribution();
    static int AdConditionTimes();
    static int RegisterTime();
    // Whether the player qualifies for the track-IO start; nothing acts on it.
    bool TrackIOJudge(const AdInfo* adInfo);

private:
    void CommonInit(std::shared_ptr<Config::IGameConfig> config);
    void CheckCurrent();
    void CheckOlder();
    // One configured list: flags "RVEven" + key + (i + 1).
    void CheckList(const std::string& key, const std::vector<std::string>* evals,
                   const std::vector<std::string>* events);
    static void RecordRegisterTime();
    static double MinutesSinceRegister();
    static std::string LedgerLine();
};

}  // namespace VeskGames::ad
