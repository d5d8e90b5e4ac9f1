// The reward reminders the phone shows outside the game, for both
// economies: a reminder of the cash balance, sent at once whenever the
// money changes (GCLogin::moneyChangeEvent) while there is money, and the
// daily reminders at 12:10 and 19:10 for the coming week, each repeating
// weekly. The start-up gate creates it once per run; the cash manager that
// starts hands it the reward configuration (Init), which switches either
// kind off. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/config/RedPacketConfig.h"
#include "game/frame/events/IRelease.h"

class NotificationManager {
public:
    static constexpr const char* kCashChannel = "channel_cashNumPush";
    static constexpr const char* kEverydayChannel = "channel_everydayPush";
    // Minutes after local midnight of the daily reminders.
    static constexpr int kNoonMinutes = 730;     // 12:10
    static constexpr int kEveningMinutes = 1150;  // 19:10
    static constexpr int kDays = 7;
    // A reminder closer than this is not scheduled.
    static constexpr int64_t kMinLeadMs = 5000;

    // Made on first use (the start-up gate's), with its money subscription.
    static NotificationManager* Instance();
    // The reward managers hand over the configuration only when it exists.
    static bool Exists();
    ~NotificationManager();

    std::optional<vesk::RedPacketConfig> redPacketConfig;
    bool isInit = false;
    int cashPushId = -1;  // the last cash reminder, -1 when none

    // Cancels every reminder, then sends the cash reminder and schedules the
    // daily ones (each only when its switch is on). Every call does so, so
    // a second configuration reschedules.
    void Init(const vesk::RedPacketConfig& config);
    void SendCashNumPush();
    void SendEveryDayPush();

private:
    NotificationManager();
    void DebugLog(const std::string& text) const;
    std::shared_ptr<vesk::uiframework::IRelease> moneySubscription_;
};
