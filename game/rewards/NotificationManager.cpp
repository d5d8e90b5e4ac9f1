/*
 * Sends the cash reminder and schedules the daily ones through Android's notification centre. The
 * single manager lives in Slot() and subscribes to money changes when it is made, but sends
 * nothing until Init has stored a configuration. Init clears earlier reminders and runs both
 * senders, and each sender checks its own switch again because a money change reaches
 * SendCashNumPush without going through Init.
 */
#include "game/rewards/NotificationManager.h"

#include <cstdio>
#include <ctime>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdk/AndroidNotificationCenter.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/RewardText.h"

using engine::sdk::AndroidNotification;
using engine::sdk::AndroidNotificationCenter;
using engine::sdk::AndroidNotificationChannel;

namespace {

std::unique_ptr<NotificationManager>& Slot() {
    // The holder is allocated and never deleted, so the manager is not destroyed during static
    // teardown at exit; the reset hook below destroys it instead.
    static auto* slot = new std::unique_ptr<NotificationManager>();
    return *slot;
}

const bool resetHook = engine::Engine::AddResetHook([] { Slot().reset(); });

constexpr int64_t kWeekMs = 7LL * 24 * 3600 * 1000;

AndroidNotificationChannel Channel(const char* id, const char* name, engine::sdk::Importance importance, bool alert) {
    AndroidNotificationChannel c;
    c.Id = id;
    c.Name = name;
    c.Description = "Generic notifications";
    c.importance = importance;
    c.EnableLights = alert;
    c.EnableVibration = alert;
    c.lockScreenVisibility = engine::sdk::LockScreenVisibility::Public;
    return c;
}

AndroidNotification Reminder(std::string text, int64_t fireTime) {
    AndroidNotification n;
    n.Text = std::move(text);
    n.SmallIcon = "icon_push_1";
    n.LargeIcon = "icon_push_0";
    n.Style = engine::sdk::NotificationStyle::BigTextStyle;
    n.FireTime = fireTime;
    return n;
}

// The instant of local `minutes` after midnight, `days` after the local
// day of `nowMs` (mktime keeps it right across a change of summer time).
int64_t LocalTime(int64_t nowMs, int days, int minutes) {
    const std::time_t now = std::time_t(nowMs / 1000);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The day may run past the end of the month, as mktime normalises it: 30 January plus 3 days
    // is day 33, which becomes 2 February.
    tm.tm_mday += days;
    // 1150 minutes give hour 19 and minute 10.
    tm.tm_hour = minutes / 60;
    tm.tm_min = minutes % 60;
    tm.tm_sec = 0;
    // Lets mktime work out summer time for the target day; keeping today's flag could shift the
    // result by an hour.
    tm.tm_isdst = -1;
    return int64_t(std::mktime(&tm)) * 1000;
}

std::string LocalText(int64_t ms) {
    const std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

NotificationManager* NotificationManager::Instance() {
    if (!Slot()) Slot().reset(new NotificationManager());
    return Slot().get();
}

bool NotificationManager::Exists() { return Slot() != nullptr; }

NotificationManager::NotificationManager() {
    // The handler captures no pointer and looks up the current manager, so a late event neither
    // reaches a destroyed one nor creates a new one.
    moneySubscription_ = vesk::GCLogin::moneyChangeEvent.Subscribe([] {
        if (Exists()) Instance()->SendCashNumPush();
    });
}

// A reset makes a new one: the old one's handler must not send too.
NotificationManager::~NotificationManager() {
    if (moneySubscription_) moneySubscription_->Release();
}

void NotificationManager::DebugLog(const std::string& text) const {
    // Before Init there is no configuration, so nothing is logged.
    if (redPacketConfig && redPacketConfig->debugOn) engine::Log::Info(text);
}

void NotificationManager::Init(const vesk::RedPacketConfig& config) {
    redPacketConfig = config;
    isInit = true;
    // Comes before the switches are read, so a configuration with both kinds off also removes what
    // an earlier one scheduled.
    AndroidNotificationCenter::CancelAllScheduledNotifications();
    // The old id was cancelled with the rest, so it must not be cancelled again by the next cash
    // reminder.
    cashPushId = -1;
    if (!config.abroad_isMoneyNotificationsEnable && !config.abroad_isEveryDayNotificationsEnable) {
        DebugLog("关闭推送");
        return;
    }
    SendCashNumPush();
    SendEveryDayPush();
}

void NotificationManager::SendCashNumPush() {
    // A money change can arrive before Init; without a configuration it is ignored.
    if (!redPacketConfig || !redPacketConfig->abroad_isMoneyNotificationsEnable) return;
    const double money = vesk::CGBase::GetPlayerMoney();
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!(money > 0)) return;
    // The new reminder replaces the previous one, so repeated money changes do not pile up.
    if (cashPushId >= 0) AndroidNotificationCenter::CancelNotification(cashPushId);
    AndroidNotificationCenter::RegisterNotificationChannel(
        Channel(kCashChannel, "cashNumPush", engine::sdk::Importance::Low, false));
    // Firing at the current time means the reminder is due at once.
    AndroidNotification n =
        Reminder(rewards::Text("cashNumPush", {rewards::Money(money, false)}), engine::WallClock::NowMilliseconds());
    cashPushId = AndroidNotificationCenter::SendNotification(n, kCashChannel);
}

void NotificationManager::SendEveryDayPush() {
    if (!redPacketConfig || !redPacketConfig->abroad_isEveryDayNotificationsEnable) return;
    AndroidNotificationCenter::RegisterNotificationChannel(
        Channel(kEverydayChannel, "everydayPush", engine::sdk::Importance::High, true));
    const std::string text = rewards::Text("everydayPush");
    const int64_t now = engine::WallClock::NowMilliseconds();
    // Seven days with two times each make at most 14 reminders, and the weekly repeat of one day
    // never falls on another day of the loop.
    for (int day = 0; day < kDays; ++day) {
        for (int minutes : {kNoonMinutes, kEveningMinutes}) {
            const int64_t at = LocalTime(now, day, minutes);
            // Drops times already past or less than about 5 s away. Called at 15:00, today's 12:10
            // is skipped and 19:10 is kept, which leaves 13 reminders.
            if (at - now <= kMinLeadMs) continue;
            AndroidNotification n = Reminder(text, at);
            n.ShouldAutoCancel = true;
            n.Cancellable = true;
            n.RepeatInterval = kWeekMs;
            AndroidNotificationCenter::SendNotification(n, kEverydayChannel);
            DebugLog("添加推送" + LocalText(at));
        }
    }
}
