// The reward reminders on the local-notification stand-in of the desktop
// host: the week of daily reminders from the wall clock, the cash reminder
// on money changes, the switches and a second configuration; and the
// stand-in's own schedule (due delivery, weekly repeat, kept across runs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/sdk/AndroidNotificationCenter.h"
#include "engine/sdk/detail/NotificationBanner.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/NotificationManager.h"
#include "game/rewards/RewardText.h"
#include "tests/support/DesktopHostTest.h"

using engine::sdk::AndroidNotificationCenter;
using engine::sdk::ScheduledNotification;

namespace {

// Times here are Unix milliseconds in 64 bits: a day is 86,400,000 and a week 604,800,000, which
// the fire times below are offset by.
constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;
constexpr int64_t kWeekMs = 7 * kDayMs;
// 2023-11-14 19:00:00 UTC.
constexpr int64_t kSevenPm = 1'699'988'400'000;

class NotificationManagerTest : public testsupport::DesktopHostTest {
protected:
    // The zone and the clock are set before the host starts, so whatever works out local time
    // during start-up already sees 19:00 UTC. The old TZ is kept first, because setenv overwrites
    // it for the whole process and later tests would inherit it.
    void SetUp() override {
        DesktopHostTest::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        clockMs = kSevenPm;
        vesk::CGBase::SetPlayerMoney(0);
        ASSERT_TRUE(StartHost());
    }
    // A TZ that was unset is unset again, not left empty. tzset must follow either branch, since
    // the C library holds on to the zone it last read.
    void TearDown() override {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        DesktopHostTest::TearDown();
    }
    // Keeps the order of Scheduled(), which the tests rely on when they read front(), [1] and
    // back() as the earliest and latest reminders.
    static std::vector<ScheduledNotification> On(const std::string& channel) {
        std::vector<ScheduledNotification> out;
        for (auto& n : AndroidNotificationCenter::Scheduled())
            if (n.channelId == channel) out.push_back(n);
        return out;
    }
    // The journalled calls of the stand-in named `method`, their arguments.
    std::vector<nlohmann::json> Calls(const std::string& method) const {
        // The empty defaults let journal lines without these keys drop out instead of throwing.
        // Lines come back in journal order, so index 0 is the oldest call of the test.
        std::vector<nlohmann::json> out;
        for (auto& line : JournalLines())
            if (line.value("sdk", "") == AndroidNotificationCenter::kSdk && line.value("kind", "") == "sdk" &&
                line.value("method", "") == method)
                out.push_back(line);
        return out;
    }
    // The cash reminders sent (delivered at once, so never in the schedule).
    std::vector<nlohmann::json> CashSent() const {
        // Argument 1 of SendNotification is the channel and argument 0 the notification itself;
        // the daily reminders go through the same call and are filtered out here.
        std::vector<nlohmann::json> out;
        for (auto& c : Calls("SendNotification"))
            if (c["args"][1] == NotificationManager::kCashChannel) out.push_back(c);
        return out;
    }
    // Both switches default to on, so a test names only what it turns off.
    static vesk::RedPacketConfig Config(bool money = true, bool daily = true) {
        vesk::RedPacketConfig c;
        c.abroad_isMoneyNotificationsEnable = money;
        c.abroad_isEveryDayNotificationsEnable = daily;
        c.debugOn = true;
        return c;
    }
    std::optional<std::string> savedTz_;
};

TEST_F(NotificationManagerTest, AnInitAtSevenSchedulesTheWeekFromTonight) {
    NotificationManager::Instance()->Init(Config());
    auto daily = On(NotificationManager::kEverydayChannel);
    // Two reminders a day, 12:10 and 19:10, make 14 in a week; at 19:00 today's 12:10 has passed,
    // which leaves 13.
    ASSERT_EQ(daily.size(), 13u) << "today's 19:10 and six more days, not today's 12:10";
    EXPECT_EQ(daily.front().notification.FireTime, kSevenPm + 10 * 60 * 1000);
    // 19:00 plus a day, less 7 hours, plus 10 minutes is tomorrow's 12:10, so the list alternates
    // evening and noon from tonight on.
    EXPECT_EQ(daily[1].notification.FireTime, kSevenPm + kDayMs - 7 * kHourMs + 10 * 60 * 1000);
    EXPECT_EQ(daily.back().notification.FireTime, kSevenPm + 6 * kDayMs + 10 * 60 * 1000);
    for (auto& n : daily) {
        EXPECT_EQ(n.notification.RepeatInterval, kWeekMs);
        EXPECT_EQ(n.notification.Text, rewards::Text("everydayPush"));
        EXPECT_EQ(n.notification.SmallIcon, "icon_push_1");
        EXPECT_EQ(n.notification.LargeIcon, "icon_push_0");
    }
    EXPECT_TRUE(On(NotificationManager::kCashChannel).empty()) << "no money, no cash reminder";
    EXPECT_TRUE(Logged("添加推送2023-11-14 19:10:00"));
    for (auto& c : AndroidNotificationCenter::Channels()) EXPECT_EQ(c.Description, "Generic notifications");

    // Five seconds or less ahead is not scheduled.
    clockMs = kSevenPm + 10 * 60 * 1000 - 5000;
    // The clock stands at 19:09:55, exactly 5000 ms before tonight's reminder, so the limit itself
    // counts as too close and 12 remain. That it is 12 and not 25 also shows that a second Init
    // replaces the schedule.
    NotificationManager::Instance()->Init(Config());
    EXPECT_EQ(On(NotificationManager::kEverydayChannel).size(), 12u);
}

TEST_F(NotificationManagerTest, MoneyChangesLeaveOneCashReminderWithTheStoredMoney) {
    NotificationManager* m = NotificationManager::Instance();
    m->Init(Config());
    ASSERT_TRUE(CashSent().empty()) << "no money, no cash reminder";
    vesk::GCLogin login;
    login.SetCurrentMoney(2.5, true, false);
    // The id has to be read now, as the next money change overwrites cashPushId with that of the
    // new reminder.
    const int first = m->cashPushId;
    login.SetCurrentMoney(3.75, true, false);
    auto cash = CashSent();
    ASSERT_EQ(cash.size(), 2u);
    // The text carries the amount with two decimals, here "3.75", and comes from the second
    // change, not the first.
    EXPECT_EQ(cash[1]["args"][0]["text"], rewards::Text("cashNumPush", {rewards::Money(3.75, false)}));
    EXPECT_EQ(cash[1]["result"], m->cashPushId);
    auto cancels = Calls("CancelNotification");
    // Two sends but one cancel: the first reminder had no earlier one to take away.
    ASSERT_EQ(cancels.size(), 1u) << "the earlier one leaves the tray";
    EXPECT_EQ(cancels[0]["args"][0], first);
    auto* banner = engine::sdk::detail::NotificationBanner::Showing();
    ASSERT_TRUE(banner) << "due at once: shown as a banner";
    EXPECT_EQ(banner->shownId(), m->cashPushId);
}

TEST_F(NotificationManagerTest, TheSwitchesAndASecondInit) {
    struct Row {
        const char* why;
        bool money, daily;
        size_t cash, everyday;
    } rows[] = {
        {"both on", true, true, 1, 13},
        {"daily only", false, true, 0, 13},
        {"money only", true, false, 1, 0},
        {"both off", false, false, 0, 0},
    };
    // Money is set before any Init, so Init itself sends a cash reminder when the money switch is
    // on.
    vesk::CGBase::SetPlayerMoney(1.5);
    for (const Row& r : rows) {
        // The configuration before it had everything on: the second Init replaces it.
        NotificationManager::Instance()->Init(Config());
        // The journal only grows, and the Init just above has added a cash reminder of its own, so
        // the row is judged by the difference and not by the total.
        const size_t before = CashSent().size();
        NotificationManager::Instance()->Init(Config(r.money, r.daily));
        EXPECT_EQ(CashSent().size() - before, r.cash) << r.why;
        // The schedule is compared as a whole: a row with daily off expects 0 although 13 were
        // scheduled a moment before, so Init must have cancelled them.
        EXPECT_EQ(On(NotificationManager::kEverydayChannel).size(), r.everyday) << r.why;
    }
    EXPECT_TRUE(Logged("关闭推送"));
}

TEST_F(NotificationManagerTest, TheStandInDeliversWhenDueRepeatsWeeklyAndKeepsItsSchedule) {
    NotificationManager::Instance()->Init(Config(false, true));
    // A channel that was not registered gives -1 in place of an id, and the count of 13 after the
    // restart shows that nothing was stored for it.
    EXPECT_EQ(AndroidNotificationCenter::SendNotification({}, "never_registered"), -1);
    Frames(2);  // saved at the end of the frame

    // The next run: the schedule comes back from the data folder.
    engine::host::desktop::DesktopHost::Stop();
    // The host stops before the engine is reset, and only then starts again; the test calls no
    // Init afterwards, so the 13 reminders found below can't have been scheduled anew.
    engine::Engine::Reset();
    ASSERT_TRUE(StartHost());
    ASSERT_EQ(On(NotificationManager::kEverydayChannel).size(), 13u);
    // 19:11 is one minute past tonight's reminder and well before tomorrow's 12:10, so exactly one
    // is due.
    clockMs = kSevenPm + 11 * 60 * 1000;
    Frames(40);
    auto* banner = engine::sdk::detail::NotificationBanner::Showing();
    ASSERT_TRUE(banner) << "shown as a banner";
    auto daily = On(NotificationManager::kEverydayChannel);
    ASSERT_EQ(daily.size(), 13u) << "a weekly one stays";
    // The delivered reminder moves from tonight's 19:10 to the same time a week later. That is
    // after the other twelve, so it goes from the front of the list to the back.
    EXPECT_EQ(daily.back().notification.FireTime, kSevenPm + kWeekMs + 10 * 60 * 1000);
    // The repeat keeps its id, which is how the banner can be matched to the entry that was moved.
    EXPECT_EQ(banner->shownId(), daily.back().id);
}

}  // namespace
