// One variant of this game's configuration document (an element of its
// "configs"): the shared keys, the cash-reward section, the ad networks
// and the game's own switches and timings. Keys marked "not read" are part
// of the document format only. Game code reads the current variant with
// ConfigManager<GameConfig>::Instance()->GetConfig().
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/config/AdConfig.h"
#include "game/config/RedPacketGameConfig.h"

class GameConfig : public VeskGames::Config::RedPacketGameConfig {
public:
    // Null: no ad networks.
    std::optional<std::vector<VeskGames::Config::AdConfig>> adConfigs;
    int rewardADTipsCount = 5;
    bool OpenMLP = false;                        // not read
    int continueButtonDelayTime = 2;             // not read
    int shootCountTriggerRedEnvelope = 5;        // not read
    int firstShowRedEnvelopeNeedShootCount = 1;  // not read
    int preLoadAdNeedShootBallNum = 10;          // not read
    float showRedEnvelopeWaitTime = 0.5f;        // not read
    int mergeCountTriggerRedEnvelope = 4;        // not read
    int firstShowRedEnvelopeNeedMergeCount = 1;  // not read
    bool switchMerge = true;                     // not read
    // Not read: the reward section's keys of the same names are.
    bool debugOn = false;
    bool isForceOpenRed = false;
    bool isADSuccessCountTime = false;
    std::optional<std::vector<std::string>> redPacketServerUrl;
    float getRedPacketSuccessInterval = 0;
    float getRedPacketFailInterval = 0;
    float getRedPacketWaitInterval = 0;
    bool showPrivacy = false;     // not read
    int cashLimit = 100;          // not read
    int triggerRedNeedCount = 3;  // not read
    int triggerInvByUpgrade = 3;  // not read
    int triggerInvByLose = 3;     // not read
    int triggerComment = 1;       // not read
    bool openInstallReferrer = false;
    bool isOpenInstallReferrerOrganicRedEnvelope = false;
    // Lua condition over utmSource, utmContent, utmCampaign, anId, utmMedium.
    std::string organicEvalExpression = "true";
    bool isOpenOrganicRedEnvelope = false;
    int showComment = 2;    // level at which the pass gift asks for a rating
    int popRedPacket = 10;  // seconds between game-pass requests
    bool isOrganicCanShowRedEnvelope = false;

    ENGINE_JSON_FIELDS_DERIVED(GameConfig, VeskGames::Config::RedPacketGameConfig, adConfigs, rewardADTipsCount, OpenMLP,
                               continueButtonDelayTime, shootCountTriggerRedEnvelope,
                               firstShowRedEnvelopeNeedShootCount, preLoadAdNeedShootBallNum, showRedEnvelopeWaitTime,
                               mergeCountTriggerRedEnvelope, firstShowRedEnvelopeNeedMergeCount, switchMerge, debugOn,
                               isForceOpenRed, isADSuccessCountTime, redPacketServerUrl, getRedPacketSuccessInterval,
                               getRedPacketFailInterval, getRedPacketWaitInterval, showPrivacy, cashLimit,
                               triggerRedNeedCount, triggerInvByUpgrade, triggerInvByLose, triggerComment,
                               openInstallReferrer, isOpenInstallReferrerOrganicRedEnvelope, organicEvalExpression,
                               isOpenOrganicRedEnvelope, showComment, popRedPacket, isOrganicCanShowRedEnvelope)
};
