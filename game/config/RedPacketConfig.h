// The cash-reward section of the game configuration ("redPacketConfig").
// The reward managers read the first group of keys; the rest are part of
// the document format (accepted, kept and written back, read by nothing).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

namespace vesk {

// Plain data: the initializers are what a section holds before a document is parsed into it, and
// the member names serve as the document's keys, so renaming a member changes the format.
// RedPacketGameConfig keeps the section as an optional, which makes a missing section a different
// state from a present one with isOpenRedEnvelope false.
class RedPacketConfig {
public:
    bool isOpenRedEnvelope = false;
    // Null and an empty list are different values here, so test for null before going through it.
    // The plain strings below have no null state and start out empty.
    std::optional<std::vector<std::string>> redPacketServerUrl;
    bool debugOn = false;
    // On by default while isOpenRedEnvelope is off; nothing in this class ties the two together.
    bool isForceOpenRed = true;
    bool isADSuccessCountTime = false;
    // The three members whose names begin with "get" are stored numbers, not functions: read them
    // without parentheses.
    float getRedPacketSuccessInterval = 50;  // seconds
    float getRedPacketFailInterval = 30;
    float getRedPacketWaitInterval = 20;
    float firstRedPacketInterval = 15;
    int redPacketCloseEventNum = 3;
    int redPacketOpenEventNum = 5;
    // Off by default, although several of the abroad_ switches below start as true. The class does
    // not combine them, so an abroad_ switch alone does not tell whether isAbroad is set.
    bool isAbroad = false;
    std::string fakerPacketName;
    bool showGetEffect = false;
    std::string winnersUrl;
    int abroadCloseRedCpInterval = 1;
    int abroadFreeRedNum = 3;
    bool abroad_isGoldPlaneEnable = true;
    float abroad_GoldInterval = 3;
    float abroad_BubbleInterval = 100;
    bool abroad_isEveryDayNotificationsEnable = true;
    bool abroad_isMoneyNotificationsEnable = true;

    // Read by nothing.
    bool isOpenPhoneWheel = false;
    bool isOpenCertification = false;
    bool red2_isOpenRedRain = false;
    bool red2_isOpenSign = true;
    bool red2_isOpenLottery = false;
    bool red2_isTenCountDownRed = true;
    bool red3_isOpenTigerWheel = true;
    float red3_888CheckShowInterval = 60;
    // 0.01525 has no exact binary form, so this holds the nearest float; comparing it for equality
    // with a double 0.01525 fails.
    float red3_888InterVideoMinPiece = 0.01525f;
    float red3_888ShowInterval = 500;
    int maxSignDay = 50;
    bool red3_isOpen88Plane = true;
    bool red3_isOpen100Plane = true;
    // Has the same default as red3_888CashLimit but a key of its own, so changing one leaves the
    // other as it was.
    float taskOpenCashLimit = 250;
    float red3_888CashLimit = 250;
    int red3_normalCloseCPInterval = 3;
    bool red3_GetRewardOpenNative = false;
    std::string aboutUsUrl;
    std::string logoutUrl;
    bool isCanLogout = true;
    bool isShowPlayerInfo = true;
    bool red4_isOpenSign = true;
    bool red4_isOpenFuLi = true;
    bool red4_isOpenDailyRed = true;
    float red4_GamePassOpenWindowInterval = 15;
    int red4_ContinuousCloseShowCP = 2;
    bool isOpenTask = true;
    // Like redPacketServerUrl, null until a list is given.
    std::optional<std::vector<std::string>> forceCloseModel;
    bool red2_HaveGold = true;
    bool red4_OpenLuckRed = true;
    bool red5_isDaKaEnabled = true;
    float red5_DaKaShowMoney = 330;
    float showImageCPInterval = 40;
    bool red6_GamePassRewardIcon = true;
    bool red6_PiggyBankIcon = true;
    bool red6_isOpenWheel = true;
    bool red6_isOpenBubble = true;
    bool red6_isOpenCashNumAdd = true;
    float red6_openRedPacketImageStartTime = 10;
    int red6_getPacketImageCPInterval = 1;
    float red6_getPacketImageCPDelay = 0.5f;
    bool isForceWechatLogin = true;
    bool trackingCashReport = true;
    bool abroad_PhoneEnable = false;

    // The mapping works from this list, not from the declarations: a new member has to be added
    // here too, or it is neither read nor written. The order here is also the order of the keys in
    // the written text, as the record-file tests show for their Event type. Keep the unread
    // members listed, since dropping one would lose its value when a document is read and written
    // back.
    ENGINE_JSON_FIELDS(RedPacketConfig, isOpenRedEnvelope, redPacketServerUrl, debugOn, isForceOpenRed,
                       isADSuccessCountTime, getRedPacketSuccessInterval, getRedPacketFailInterval,
                       getRedPacketWaitInterval, firstRedPacketInterval, redPacketCloseEventNum, redPacketOpenEventNum,
                       isAbroad, fakerPacketName, showGetEffect, winnersUrl, abroadCloseRedCpInterval, abroadFreeRedNum,
                       abroad_isGoldPlaneEnable, abroad_GoldInterval, abroad_BubbleInterval,
                       abroad_isEveryDayNotificationsEnable, abroad_isMoneyNotificationsEnable, isOpenPhoneWheel,
                       isOpenCertification, red2_isOpenRedRain, red2_isOpenSign, red2_isOpenLottery,
                       red2_isTenCountDownRed, red3_isOpenTigerWheel, red3_888CheckShowInterval,
                       red3_888InterVideoMinPiece, red3_888ShowInterval, maxSignDay, red3_isOpen88Plane,
                       red3_isOpen100Plane, taskOpenCashLimit, red3_888CashLimit, red3_normalCloseCPInterval,
                       red3_GetRewardOpenNative, aboutUsUrl, logoutUrl, isCanLogout, isShowPlayerInfo, red4_isOpenSign,
                       red4_isOpenFuLi, red4_isOpenDailyRed, red4_GamePassOpenWindowInterval,
                       red4_ContinuousCloseShowCP, isOpenTask, forceCloseModel, red2_HaveGold, red4_OpenLuckRed,
                       red5_isDaKaEnabled, red5_DaKaShowMoney, showImageCPInterval, red6_GamePassRewardIcon,
                       red6_PiggyBankIcon, red6_isOpenWheel, red6_isOpenBubble, red6_isOpenCashNumAdd,
                       red6_openRedPacketImageStartTime, red6_getPacketImageCPInterval, red6_getPacketImageCPDelay,
                       isForceWechatLogin, trackingCashReport, abroad_PhoneEnable)
};

}  // namespace vesk
