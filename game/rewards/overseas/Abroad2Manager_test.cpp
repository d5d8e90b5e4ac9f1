/*
 * Runs the overseas reward manager against a fake server and a recording listener, and checks the
 * outcome in its fields, its open windows, the stored preferences and the requests sent. Tests
 * that need a logged-in manager begin with Start, which takes the catalogue, login and countries
 * the server is to answer with; later replies are handed straight to the static receive functions.
 * The manager, its events and the preferences outlive a single case, so table-driven tests that
 * need a fresh manager reset the engine and delete the preferences before each row. Time has two
 * sources, the wall clock in clockMs and the engine's frames, and countdowns need both moved.
 */
#include "game/rewards/overseas/Abroad2Manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>

#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/frame/GameUtils.h"
#include "game/frame/uiframework/ResourcesMgr.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCBPayment.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"
#include "game/rewards/overseas/Abroad2CashWindow.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2Text.h"
#include "game/rewards/overseas/Abroad2TrueCashOrderWindow.h"
#include "game/rewards/RedPacketSoundManager.h"
#include "tests/support/Abroad2Test.h"

using engine::PlayerPrefs;
using nlohmann::json;

namespace {

// Adds a counter of fly-in ends to the shared fixture. It counts only from the call of
// CountMoveEnds, so a test calls that before it applies the replies it wants counted.
class Abroad2ManagerTest : public testsupport::Abroad2Test {
protected:
    int moveEnds = 0;
    void CountMoveEnds() {
        Abroad2Manager::redMoveEndEevent.AddEventHandler({Abroad2Manager::Instance(), [this] { ++moveEnds; }});
    }
};

// An order as the server writes it. `step` goes out as "id", `surplus` is the seconds left, and
// "st" is zero when no time is left. Order(2, 4, 4, 0, 0) is offer 2 at step 4, paid out (type 4),
// with no ads and no countdown; type 2 is a failed order, type 1 the phone's, and 9 a type the
// client does not know.
json Order(int cashId, int step = 0, int type = 0, int ad = 2, int surplus = 3600) {
    return {{"cashId", cashId}, {"id", step}, {"ad", ad}, {"st", surplus ? 1700000000000LL : 0}, {"surplus", surplus},
            {"type", type}};
}

TEST_F(Abroad2ManagerTest, TheGateGrantsTheFirstThreeClaimsAndThenOnlyAWatchedVideo) {
    Abroad2Manager* m = Start(Catalogue());
    int granted = 0, refused = 0;
    // `m` is captured by reference, so after the restart below the same lambda claims through the
    // new manager.
    auto claim = [&] { m->showAD("getMoney", [&] { ++granted; }, [&] { ++refused; }); };
    for (int i = 0; i < 3; ++i) claim();
    EXPECT_EQ(granted, 3);
    EXPECT_TRUE(listener->videos.empty());
    claim();
    ASSERT_EQ(listener->videos, std::vector<std::string>{"getMoney"}) << "the fourth claim asks for a video";
    listener->Skip();
    EXPECT_EQ(granted, 3) << "left early: nothing";
    EXPECT_EQ(refused, 1);
    claim();
    listener->Watch();
    EXPECT_EQ(granted, 4);
    EXPECT_EQ(refused, 1) << "the dismiss after a watched video changes nothing";
    listener->canShow = false;
    claim();
    EXPECT_EQ(refused, 2) << "no video to show: released at once";
    // Six claims make six: three free, one left early, one watched and one with no video to show.
    // Refused claims count as well, so a refusal does not give a free claim back.
    EXPECT_EQ(PlayerPrefs::GetInt("REWARD_AD_COUNT", 0), 6);

    // A new run goes on counting.
    engine::Engine::Reset();
    // The preferences are kept here, unlike in the table-driven tests, because the stored count is
    // what the new run has to pick up. The new listener starts with no videos recorded, so the
    // single one below belongs to this run.
    listener = std::make_shared<testsupport::RecordingRewardListener>();
    m = Start(Catalogue());
    EXPECT_EQ(m->rewardADCount, 6);
    claim();
    EXPECT_EQ(listener->videos.size(), 1u);
}

TEST_F(Abroad2ManagerTest, CataloguesRebuildTheirListsAndPagesAreAskedForAtMostEveryThreeSeconds) {
    json pages = Catalogue();
    // Not an offer the client can find: left out.
    pages["cashPage"].push_back({{"cashId", 2}, {"cashType", 1}, {"cashAmount", 9}, {"cost", 9}});
    // Ids must be above zero: phone orders carry cashId 0, and neither 0 nor a negative id may
    // become an offer.
    pages["cashPage"].push_back({{"cashId", 0}, {"cashType", 1}, {"cashAmount", 9}, {"cost", 9}});
    pages["cashPage"].push_back({{"cashId", -3}, {"cashType", 2}, {"cashAmount", 9}, {"cost", 9}});
    Abroad2Manager* m = Start(pages, Login(7, 0, 0, 1), Countries(1));
    // Three money offers and two gold ones stay; the repeated id 2 and the ids 0 and -3 are
    // dropped from the page itself, not just from the lists split from it.
    EXPECT_EQ(m->cashPage.size(), 5u);
    EXPECT_EQ(m->cashMoneyPage.size(), 3u);
    EXPECT_EQ(m->cashGoldPage.size(), 2u);
    EXPECT_EQ(m->FindOffer(2)->cashAmount, 5.0) << "the first offer of an id is the one";
    EXPECT_EQ(m->openPayPage.size(), 2u) << "Ovo is closed";
    // Entry 0 is the request for the countries, which goes out before the login; entry 1 is the
    // first that can carry the player's country.
    EXPECT_EQ(Sent("/init/template")[1]["language"], 1) << "the pages in the player's country";

    // Asked for again too soon: not sent; the bubble page after 3 s.
    EXPECT_FALSE(m->SendInitModelMsg(int(modelType::BubbleModel)));
    // The limit is three seconds of engine time. One second takes about 60 frames, as the
    // Frames(61) of the countdown test shows, so 200 frames are just past it.
    Frames(200);
    // The answer is put in place before the request goes out. It repeats the cash page on purpose:
    // if the lists were appended to and not rebuilt, three money offers would become six.
    json bubbles = {{"operateType", 3}, {"bubblePage", Catalogue()["bubblePage"]}, {"cashPage", Catalogue()["cashPage"]}};
    fake.Answer("/init/template", bubbles.dump());
    EXPECT_TRUE(m->SendInitModelMsg(int(modelType::BubbleModel)));
    ASSERT_TRUE(FramesUntil([&] { return ui()->GetUI<Abroad2BubbleWindow>() != nullptr; }));
    EXPECT_EQ(m->cashMoneyPage.size(), 3u) << "a second catalogue doubles nothing";
    EXPECT_EQ(m->openPayPage.size(), 2u);
    EXPECT_FALSE(m->SendInitModelMsg(int(modelType::CountryModel))) << "the countries once per run";
    // Countries, pages and bubbles. The two requests that returned false never reached the server.
    EXPECT_EQ(fake.Count("/init/template"), 3);
    EXPECT_EQ(fake.Count("/login/v2"), 1);
}

// Calls loadConfig directly instead of Start, so that each stage from the configuration to the
// page request can be checked. The answers are set first because loadConfig sends its first
// request itself.
TEST_F(Abroad2ManagerTest, TheLoginIsAppliedOnceInItsOrder) {
    vesk::RedPacketConfig config;
    config.isOpenRedEnvelope = true;
    config.redPacketServerUrl = std::vector<std::string>{fake.Url()};
    fake.Answer("/init/template", Countries(1).dump());
    fake.Answer("/login/v2", Login(7, 12.345, 900, 1).dump());
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->loadConfig(config, listener);
    ASSERT_TRUE(FramesUntil([m] { return m->isLoginSuccess; }));
    EXPECT_EQ(vesk::CGBase::UserId(), 7);
    // Balances are stored under keys that begin with the user id, here 7, so the id has to be set
    // before the money is.
    EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), "12.35") << "to two places";
    EXPECT_EQ(PlayerPrefs::GetString("7PlayerGold"), "900");
    EXPECT_EQ(m->currencyCode, "Rp");
    EXPECT_TRUE(m->parities);
    // This currency shows no decimals, so 15000.5 is rounded to a whole number, the half going up.
    EXPECT_EQ(m->CurrencyText(15000.5), "Rp15001");
    // The expected days come from the manager's own functions, because they are local days and a
    // fixed date would fail in some time zones. The phone offer's day is seven calendar days after
    // the login's.
    EXPECT_EQ(PlayerPrefs::GetString("NEW_USER_CREATE_TIME"), Abroad2Manager::formatTime(1700000000000LL));
    EXPECT_EQ(PlayerPrefs::GetString("NEW_USER_PHONE_TIME"), Abroad2Manager::calcTime(1700000000000LL, 7));
    EXPECT_TRUE(ui()->GetUI<Abroad2AutoWindow>()) << "the overlay";
    EXPECT_EQ(listener->logins, 1);
    EXPECT_TRUE(FramesUntil([&] { return fake.Count("/init/template") == 2; })) << "then the pages";

    // A second login in the same run changes nothing.
    m->isSendLoading = false;
    // Another user with other balances, so that any part of this login that was applied would show
    // up below.
    fake.Answer("/login/v2", Login(8, 99, 99).dump());
    m->sendLogin();
    ASSERT_TRUE(FramesUntil([&] { return fake.Count("/login/v2") == 2; }));
    // The count rises when the request arrives at the server. A few more frames let the reply be
    // handled, otherwise the checks that nothing changed would pass too early.
    Frames(5);
    EXPECT_EQ(vesk::CGBase::UserId(), 7);
    EXPECT_EQ(listener->logins, 1);
}

// What a login carries that does not fit: the rest of it still applies.
TEST_F(Abroad2ManagerTest, ALoginThatDoesNotFitIsLoggedAndTheRestApplies) {
    // `change` is merged over a good login and replaces whole top-level keys, so each row has a
    // single misfit. countDownList is itself JSON text inside a string, which is why the order
    // rows use dump().
    struct Row {
        const char* why;
        json change;
        std::function<void(Abroad2Manager*)> check;
    } rows[] = {
        {"orders not a list", {{"countDownList", "[{"}},
         [](Abroad2Manager* m) { EXPECT_TRUE(m->loops.empty()); }},
        {"an order of a kind unknown", {{"countDownList", json::array({Order(1, 0, 9), Order(2)}).dump()}},
         [](Abroad2Manager* m) {
             // The order of type 9 is dropped alone; the good one after it in the same list is
             // kept.
             EXPECT_EQ(m->cashModels.size(), 1u);
             EXPECT_EQ(m->cashModels[0].cashId, 2);
         }},
        {"no time", {{"time", 0}},
         [](Abroad2Manager*) { EXPECT_FALSE(PlayerPrefs::HasKey("NEW_USER_CREATE_TIME")) << "no 1970"; }},
        {"no country of the player", {{"language", 12}},
         [](Abroad2Manager* m) {
             // Without a matching country the defaults stay in force: the dollar sign and two
             // decimals.
             EXPECT_EQ(m->currencyCode, "$");
             EXPECT_EQ(m->CurrencyText(1), "$1.00");
         }},
        {"money beyond any balance", {{"sumCash", 1e15}},
         [](Abroad2Manager* m) { EXPECT_EQ(m->gcLogin.sumCash, 0) << "the stored balance stays"; }},
        {"negative gold", {{"currentGold", -5}}, [](Abroad2Manager* m) { EXPECT_EQ(m->gcLogin.currentGold, 0); }},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.why);
        // Each row needs a new manager because a run applies only one login. Deleting the
        // preferences removes what the row before stored, such as the creation day that the "no
        // time" row expects to be absent.
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        listener = std::make_shared<testsupport::RecordingRewardListener>();
        json login = Login(7, 2.5, 40);
        login.update(r.change);
        Abroad2Manager* m = Start(Catalogue(), login);
        ASSERT_TRUE(m->isLoginSuccess);
        r.check(m);
        EXPECT_EQ(listener->logins, 1) << "the listener still hears of it";
        // The row that sends an impossible balance checks the money itself; in the others the good
        // 2.5 must come through in spite of the misfit.
        if (!r.change.contains("sumCash")) {
            EXPECT_EQ(m->gcLogin.sumCash, 2.5);
        }
    }
    // A symbol with markup, long: cut for showing, shown as typed.
    engine::Engine::Reset();
    json countries = Countries();
    countries["countryPage"][0]["currencySymbol"] = std::string(150, 'x') + "<color=#FF0000>" + std::string(150, 'y');
    Abroad2Manager* m = Start(Catalogue(), Login(), countries);
    // Eight characters are kept of the more than 300 sent, so the cut falls well before the
    // markup.
    EXPECT_EQ(m->currencyCode, "xxxxxxxx");
}

TEST_F(Abroad2ManagerTest, CountdownsTickOnceASecondOnTheWallClock) {
    Abroad2Manager* m = Start(Catalogue());
    std::vector<std::string> seen;
    Abroad2Manager::countEvent.AddEventHandler({m, [&](CountData* c) { seen.push_back(c->countStr); }});
    // The fields follow the order of the JSON above: cashId, id, ad, st, surplus, type. A surplus
    // of 3661 s is one hour, one minute and one second, hence "1:01:01".
    m->cashModel = LoopDownModel{1, 0, 2, 1, 3661, 0};
    m->InitCashDownTime();
    EXPECT_TRUE(Logged("提现倒计时开始"));
    EXPECT_EQ(seen, std::vector<std::string>{"1:01:01"});
    // Both steps are needed. The wall clock decides how much time is left, and the frames let the
    // one-second timer fire to read it; 61 frames give it one tick and not two.
    clockMs += 1000;
    Frames(61);
    EXPECT_EQ(seen.back(), "1:01:00");
    EXPECT_EQ(seen.size(), 2u);
    // Restarted while running: one timer, the new end from its next tick.
    m->cashModel->surplus = 2;
    m->InitCashDownTime();
    // A restart while running broadcasts nothing at once. With surplus 2 and one second gone the
    // next tick shows "0:00:01", and the list grows to 3; a second timer left running would make
    // it 4.
    EXPECT_EQ(seen.size(), 2u);
    clockMs += 1000;
    Frames(61);
    EXPECT_EQ(seen.back(), "0:00:01");
    EXPECT_EQ(seen.size(), 3u);
    // One second was left, so 1500 ms pass the end by half a second. The finished countdown shows
    // "00:00:00" with two hour digits, while a running one writes its hours without padding.
    clockMs += 1500;
    Frames(61);
    EXPECT_TRUE(m->cashDownTime.isCountOver);
    EXPECT_EQ(seen.back(), "00:00:00");
    EXPECT_FALSE(m->cashDownTime.running());

    struct {
        int surplus;
        bool over;
        const char* text;
    } starts[] = {{0, true, "00:00:00"}, {-30, true, "00:00:00"}, {INT_MAX, false, "596523:14:07"}};
    // INT_MAX seconds are 596523 h, 14 min and 7 s. In milliseconds that does not fit 32 bits, so
    // the end has to be computed in 64. Zero and negative surpluses are over from the start.
    for (auto& s : starts) {
        m->cashModel->surplus = s.surplus;
        m->InitCashDownTime();
        EXPECT_EQ(m->cashDownTime.isCountOver, s.over) << s.surplus;
        EXPECT_EQ(m->cashDownTime.countStr, s.text) << s.surplus;
    }
    m->cashModel.reset();
    m->phoneModel.reset();
    // Taken after the rows above, so that whatever they broadcast is left out of the comparison.
    const size_t before = seen.size();
    m->InitCashDownTime();
    m->InitPhoneDownTime();
    EXPECT_EQ(seen.size(), before) << "no order, no countdown";
}

TEST_F(Abroad2ManagerTest, TimeFunctionsCountTheTimeLeftAndTheLocalDays) {
    // The first row is 2 days, 3 h, 4 min and 5 s ahead. The minute form drops the hours, the hour
    // form drops the days, and the day form turns the days into hours: 2 * 24 + 3 = 51. An end
    // already past gives zeros, not negative numbers.
    const int64_t now = clockMs;
    struct {
        int64_t end;
        const char* minute;
        const char* hour;
        const char* day;
    } rows[] = {
        {now + (2 * 86400 + 3 * 3600 + 4 * 60 + 5) * 1000LL, "04:05", "03:04:05", "51:04:05"},
        {now + 59 * 1000, "00:59", "00:00:59", "0:00:59"},
        {now - 1000, "00:00", "00:00:00", "0:00:00"},
    };
    for (auto& r : rows) {
        EXPECT_EQ(Abroad2Manager::GetDateTimeCountMinute(r.end), r.minute);
        EXPECT_EQ(Abroad2Manager::GetDateTimeCountHour(r.end), r.hour);
        EXPECT_EQ(Abroad2Manager::GetDateTimeCountDay(r.end), r.day);
    }
    // The comparison is strict: a countdown that ends at this very millisecond is not over yet.
    EXPECT_TRUE(Abroad2Manager::DateTimeIsCountOver(now - 1));
    EXPECT_FALSE(Abroad2Manager::DateTimeIsCountOver(now));
    EXPECT_EQ(Abroad2Manager::ConvertTimeMillis(0).hour, 8);

    // Days by the calendar: a daylight-saving change in between moves no day.
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    const int64_t lateEve = 1710041400000LL;  // 2024-03-09 23:30 in New York, before the clocks go forward
    EXPECT_EQ(Abroad2Manager::formatTime(lateEve), "20240309");
    EXPECT_EQ(Abroad2Manager::calcTime(lateEve, 1), "20240310");
    // The leap day of 2024 is already past on 9 March, so 365 days lead to 9 March 2025 and 366 to
    // the 10th.
    EXPECT_EQ(Abroad2Manager::calcTime(lateEve, 366), "20250310");
    // The time zone belongs to the whole process, so later tests would run in New York without
    // this. The checks above are EXPECT and not ASSERT, so a failure still reaches the restore. A
    // variable that was not set is removed, not left empty.
    if (saved) setenv("TZ", keep.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(Abroad2ManagerTest, MoneyIsWrittenTheSameInEveryLocale) {
    const char* had = std::setlocale(LC_ALL, nullptr);
    // Copied because the next setlocale call may overwrite the returned string.
    const std::string keep = had ? had : "C";
    // German writes a decimal comma, so formatting that followed the C locale would give
    // "1234,50". If the locale is not installed the call returns null and leaves the current one
    // in place.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(abroad2::Money(1234.5, false), "1234.50");
    EXPECT_EQ(abroad2::Money(2.5, true), "3") << "halves away from zero";
    // The value rounds to zero and must not keep its minus sign.
    EXPECT_EQ(abroad2::Money(-0.001, false), "0.00");
    EXPECT_EQ(abroad2::Money(1e15, false), "1000000000000000.00");
    EXPECT_EQ(vesk::CGBase::RoundMoney(12.345), 12.35);
    std::setlocale(LC_ALL, keep.c_str());
    if (!german) GTEST_LOG_(INFO) << "no de_DE locale here: checked in the C locale only";
}

TEST_F(Abroad2ManagerTest, CashRepliesApplyEveryBranch) {
    struct Row {
        const char* why;
        json reply;
        std::function<void(Abroad2Manager*)> check;
    } rows[] = {
        {"an order placed", {{"operateType", 0}, {"result", true}, {"order", Order(1)}},
         [this](Abroad2Manager* m) {
             // An ASSERT inside this lambda leaves only the lambda; the balance checks after
             // r.check and the remaining rows still run.
             ASSERT_TRUE(m->cashModel);
             EXPECT_EQ(m->cashModel->cashId, 1);
             EXPECT_TRUE(Abroad2Manager::FindOrder(m->cashModels, 1));
             EXPECT_TRUE(ui()->GetUI<Abroad2CashWindow>());
             EXPECT_TRUE(m->cashDownTime.running());
         }},
        {"an order paid out at once", {{"operateType", 0}, {"result", true}, {"order", Order(2, 4, 4, 0, 0)}},
         [](Abroad2Manager* m) { EXPECT_TRUE(m->HasPaidOut(2)); }},
        {"refused: no order", {{"operateType", 0}, {"result", false}},
         [this](Abroad2Manager* m) {
             EXPECT_TRUE(Tipped("abroad57"));
             EXPECT_FALSE(m->cashModel);
             EXPECT_FALSE(ui()->GetUI<Abroad2CashWindow>());
         }},
        {"an order of an offer there is none of", {{"operateType", 0}, {"order", Order(42)}},
         [this](Abroad2Manager* m) {
             EXPECT_FALSE(m->cashModel);
             EXPECT_TRUE(Tipped("abroad57"));
         }},
        {"an order of a kind unknown", {{"operateType", 0}, {"order", Order(1, 0, 9)}},
         [](Abroad2Manager* m) { EXPECT_FALSE(m->cashModel); }},
        {"details", {{"operateType", 2}, {"order", Order(1, 2)}},
         [this](Abroad2Manager* m) {
             EXPECT_EQ(m->cashModel->id, 2);
             EXPECT_TRUE(ui()->GetUI<Abroad2CashWindow>());
         }},
        {"next", {{"operateType", 3}, {"order", Order(1, 1)}},
         [this](Abroad2Manager* m) {
             EXPECT_EQ(m->cashModel->id, 1);
             EXPECT_FALSE(ui()->GetUI<Abroad2CashWindow>()) << "an open window refreshes; none opens";
         }},
        {"next refused", {{"operateType", 3}}, [this](Abroad2Manager*) { EXPECT_TRUE(Tipped("abroad2")); }},
        {"the phone's next step", {{"operateType", 4}, {"order", Order(0, 1, 1)}, {"draw_phone_ranking", 33}},
         [](Abroad2Manager* m) {
             // A phone order has cashId 0 and matches no offer, yet it is accepted because only
             // cash orders need a known one. It goes to phoneModel and leaves cashModel unset.
             ASSERT_TRUE(m->phoneModel);
             EXPECT_EQ(m->phoneRanking, 33);
             EXPECT_TRUE(m->phoneDownTime.running());
             EXPECT_FALSE(m->cashModel);
         }},
        {"the phone's details without an order", {{"operateType", 5}},
         [](Abroad2Manager* m) { EXPECT_FALSE(m->phoneModel); }},
        {"a step asked for that does not exist", {{"operateType", 8}, {"order", Order(1)}},
         [](Abroad2Manager* m) { EXPECT_FALSE(m->cashModel); }},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.why);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Abroad2Manager* m = Start(Catalogue());
        int ended = 0;
        Abroad2Manager::cashReplyEvent.AddEventHandler({m, [&](int) { ++ended; }});
        json reply = r.reply;
        // The balances are added to every row, refused and misfitting orders included: a cash
        // reply's balances apply whatever becomes of its order.
        reply["sumCash"] = 3.5;
        reply["currentGold"] = 80;
        GCBCash::receiveCashMsg(Reply<GCBCash>(reply).get());
        r.check(m);
        EXPECT_EQ(m->gcLogin.sumCash, 3.5);
        EXPECT_EQ(m->gcLogin.currentGold, 80);
        EXPECT_EQ(ended, 1) << "the buttons that sent it work again";
    }
}

TEST_F(Abroad2ManagerTest, ApplyingAgainReplacesTheFailedOrder) {
    json login = Login();
    // Offer 1 has a failed order (type 2) and offer 4 a paid-out one (type 4). The failed one
    // still counts as open for HasOpenOrder.
    login["countDownList"] = json::array({Order(1, 0, 2), Order(4, 1, 4)}).dump();
    Abroad2Manager* m = Start(Catalogue(), login);
    ASSERT_EQ(m->failModels.size(), 1u);
    EXPECT_TRUE(m->HasOpenOrder(1));
    EXPECT_TRUE(m->HasPaidOut(4));
    GCBCash::receiveCashMsg(Reply<GCBCash>({{"operateType", 0}, {"result", true}, {"order", Order(1)}}).get());
    EXPECT_TRUE(m->failModels.empty());
    // The two are offer 4's paid-out order, which this list holds as well, and offer 1's new one,
    // which has left the failed list.
    EXPECT_EQ(m->cashModels.size(), 2u) << "one order per offer";
    // Paid out later: listed as such.
    GCBCash::receiveCashMsg(Reply<GCBCash>({{"operateType", 3}, {"order", Order(1, 4, 4, 0, 0)}}).get());
    EXPECT_TRUE(m->HasPaidOut(1));
    EXPECT_FALSE(m->HasOpenOrder(1));
}

TEST_F(Abroad2ManagerTest, PaymentRepliesShowTheServersWordsAndCloseTheWindow) {
    struct Row {
        json reply;
        std::string tip;
        bool paid;
    } rows[] = {
        {{{"result", 1}, {"order", Order(2, 4, 4, 0, 0)}}, abroad2::Text("abroad56"), true},
        {{{"result", 2}, {"tip", "<b>Account</b> not found"}}, "<b>Account</b> not found", false},
        {{{"result", 3}}, abroad2::Text("abroad57"), false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.tip);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Abroad2Manager* m = Start(Catalogue(), Login(7, 9, 0, 1), Countries(1));
        // The window reads the offer from the manager, so it is set before the window opens, as
        // handleCashBtn does for a player.
        m->currCashModel = *m->FindOffer(2);
        ASSERT_TRUE(ui()->OpenUI<Abroad2TrueCashOrderWindow>());
        json reply = r.reply;
        reply["sumCash"] = 4;
        GCBPayment::receivePaymentMsg(Reply<GCBPayment>(reply).get());
        EXPECT_TRUE(TippedText(r.tip));
        EXPECT_EQ(m->HasPaidOut(2), r.paid);
        // All three replies carry a balance of 4, but only the paid one applies it; otherwise the
        // login's 9 stays. Cash replies differ, as theirs apply even on a refusal.
        EXPECT_EQ(m->gcLogin.sumCash, r.paid ? 4 : 9);
        EXPECT_FALSE(ui()->GetUI<Abroad2TrueCashOrderWindow>());
    }
}

TEST_F(Abroad2ManagerTest, RewardRepliesRaiseTheBalancesCloseTheClaimWindowsAndEndOneFlyIn) {
    Abroad2Manager* m = Start(Catalogue(), Login(7, 1, 10));
    CountMoveEnds();
    int closed = 0;
    m->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", 0.25}}), [&] { ++closed; });
    ASSERT_TRUE(ui()->GetUI<Abroad2GetMoneyWindow>());
    // The reply holds new totals, not amounts to add: 1 plus the claimed 0.25 is 1.25. Both
    // balances rise, which starts two fly-ins that must end in a single event.
    GCReceiveReward::receiveRewardMsg(Reply<GCReceiveReward>({{"sumCash", 1.25}, {"currentGold", 30}, {"operateType", 1}}).get());
    EXPECT_EQ(m->gcLogin.sumCash, 1.25);
    EXPECT_EQ(m->gcLogin.currentGold, 30);
    EXPECT_FALSE(ui()->GetUI<Abroad2GetMoneyWindow>());
    EXPECT_EQ(closed, 1) << "its close action: the cooldown";
    EXPECT_EQ(moveEnds, 1) << "money and gold flew: one end for the reply";

    GCReceiveReward::receiveRewardMsg(Reply<GCReceiveReward>({{"sumCash", 1.25}, {"currentGold", 30}}).get());
    EXPECT_EQ(moveEnds, 2) << "nothing flew: the end at once";

    GCReceiveReward::receiveRewardMsg(
        Reply<GCReceiveReward>({{"sumCash", 1.25}, {"currentGold", 30}, {"operateType", 7}, {"bonusNum", 0.4}}).get());
    auto again = ui()->GetUI<Abroad2GetMoneyWindow>();
    ASSERT_TRUE(again) << "a box's reward is claimed in the money window";
    EXPECT_EQ(again->amount, 0.4);
    EXPECT_EQ(again->claimType, RewardType::TurntableAccumulate);

    // The entry has id 3 and state 0. The reply names the same id with state 1, and the entry is
    // updated in place.
    m->turnExtras = {{3, 0, 0.4}};
    GCReceiveReward::receiveRewardMsg(Reply<GCReceiveReward>(
        {{"sumCash", 1.65}, {"currentGold", 30}, {"operateType", 6}, {"ExtraReward", {{"id", 3}, {"state", 1}}}}).get());
    EXPECT_EQ(m->turnExtras[0].state, 1);
    GCReceiveReward::receiveRewardMsg(Reply<GCReceiveReward>({{"sumCash", -1}, {"currentGold", 30}}).get());
    EXPECT_EQ(m->gcLogin.sumCash, 1.65) << "no balance below zero";
}

TEST_F(Abroad2ManagerTest, AGamePassWhileAClaimIsOpenKeepsTheClaimAndIsArmedAgain) {
    Abroad2Manager* m = Start(Catalogue());
    int closes = 0;
    m->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", 0.12}}), [&] { ++closes; });
    auto window = ui()->GetUI<Abroad2GetMoneyWindow>();
    ASSERT_TRUE(window);
    m->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", 0.33}}), [&] { ++closes; });
    EXPECT_EQ(closes, 1) << "the second one's cooldown starts at once";
    EXPECT_EQ(window->amount, 0.12);
    EXPECT_EQ(m->unclaimedRewardNum, 0.12);
    EXPECT_EQ(ui()->GetUI<Abroad2GetMoneyWindow>(), window);
    // Closing runs the close action of the first pass, the only one the window holds, so the count
    // goes to 2 and not 3.
    ui()->CloseUI<Abroad2GetMoneyWindow>();
    EXPECT_EQ(closes, 2);

    // No view to show it in: the cycle goes on.
    vesk::uiframework::ResourcesMgr::GetInstance()->loadExtraPath.clear();
    // With the extra load path cleared the window's view cannot be found. The close action has to
    // run all the same, or the caller would wait for a close that never comes.
    m->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", 0.18}}), [&] { ++closes; });
    EXPECT_EQ(closes, 3);
    m->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", 0}}), [&] { ++closes; });
    EXPECT_EQ(closes, 4) << "nothing to claim";
}

TEST_F(Abroad2ManagerTest, EveryFourthCloseOfAClaimWindowShowsAnInterstitial) {
    Abroad2Manager* m = Start(Catalogue());
    // The close event is broadcast directly, with no window involved. Eight closes at the default
    // of four give two interstitials, and the counter returns to zero after each.
    for (int i = 0; i < 8; ++i) Abroad2Manager::closeRewardEvent.BroadCastEvent();
    EXPECT_EQ(listener->interstitials, (std::vector<std::string>{"closeRewardTriggerInv", "closeRewardTriggerInv"}));
    EXPECT_EQ(m->closeNum, 0);
}

TEST_F(Abroad2ManagerTest, BuyButtonsOpenTheOrderWindowTheOfferNeeds) {
    // The rows sit on the edge of the cost: 0.5 is too little for offer 1 and exactly 1.0 is
    // enough, as are 4999 and 5000 gold for offer 4. In country 1 the money offer opens the
    // payment window, while the gold offer keeps the ordinary one.
    struct Row {
        int cashId;
        double cash;
        int gold;
        int country;
        const char* expect;  // window, or the tip key
    } rows[] = {
        {1, 0.5, 0, 0, "abroad31"},
        {1, 1.0, 0, 0, "Abroad2CashOrderWindow"},
        {1, 1.0, 0, 1, "Abroad2TrueCashOrderWindow"},
        {4, 0, 4999, 1, "abroad31"},
        {4, 0, 5000, 1, "Abroad2CashOrderWindow"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.cashId);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Abroad2Manager* m = Start(Catalogue(), Login(7, r.cash, r.gold, r.country), Countries(r.country));
        m->handleCashBtn(*m->FindOffer(r.cashId), nullptr);
        const std::string want = r.expect;
        // The comparison is case-sensitive, which separates the tip keys in "abroad" from the
        // window names in "Abroad2".
        if (want.starts_with("abroad")) {
            EXPECT_TRUE(Tipped(want));
            EXPECT_FALSE(m->currCashModel);
        } else {
            // Both windows are checked in each row, so opening the wrong one, or both, fails.
            EXPECT_EQ(ui()->GetUI<Abroad2CashOrderWindow>() != nullptr, want == "Abroad2CashOrderWindow");
            EXPECT_EQ(ui()->GetUI<Abroad2TrueCashOrderWindow>() != nullptr, want == "Abroad2TrueCashOrderWindow");
            EXPECT_EQ(m->currCashModel->cashId, r.cashId);
        }
    }
}

TEST_F(Abroad2ManagerTest, CountryArtFallsBackToTheFirstSprite) {
    // No server is needed: the sprite lists come from the template, and the language is set by
    // hand below.
    Abroad2Manager* m = Abroad2Manager::Instance();
    ASSERT_EQ(m->countryIconSprites.size(), 16u) << "one per country, from the template";
    // Money bubbles are shifted by one because index 1 holds the bubble for type 2: country 0 uses
    // 0, country 5 uses 6 and country 15 uses 16. Indexes 16 and -1 lie outside the sixteen
    // countries and fall back to the first sprite.
    struct {
        int language;
        size_t icon;
        size_t moneyBubble;
    } rows[] = {{0, 0, 0}, {5, 5, 6}, {15, 15, 16}, {16, 0, 0}, {-1, 0, 0}};
    for (auto& r : rows) {
        m->gcLogin.language = r.language;
        EXPECT_EQ(m->getMoneyIconInCountriesByLanguage(), m->countryIconSprites[r.icon]) << r.language;
        EXPECT_EQ(m->getMoneyBgInCountriesByLanguage(), m->countryCashBgSprites[r.icon]) << r.language;
        EXPECT_EQ(m->getBubbleIconInCountriesByLanguage(1), m->bubbleIcons[r.moneyBubble]) << r.language;
        EXPECT_EQ(m->getBubbleIconInCountriesByLanguage(2), m->bubbleIcons[1]) << r.language;
    }
}

TEST_F(Abroad2ManagerTest, SoundsPlayOnAPoolAndHeedTheSoundSwitch) {
    engine::Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
    auto& audio = engine::NullAudioBackend::Install();
    Start(Catalogue());  // hands the sound manager its mute switch
    // Drops whatever start-up sent to the backend, so the list below holds just the two sounds
    // played here.
    audio.ClearCalls();
    RedPacketSoundManager::Click();
    RedPacketSoundManager::Instance().PlaySound(RedPacketSoundManager::redComing, 1);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"Sounds/clickButton", "Sounds/redComing"}));
    EXPECT_EQ(engine::GameObject::Find("RedPacketSoundManager")->GetComponents<engine::AudioSource>().size(), 2u)
        << "the first still plays: a second source";
    listener->mute = true;
    RedPacketSoundManager::Click();
    // A muted sound is still played, at volume 0, so the check reads the volume and not the number
    // of calls.
    EXPECT_EQ(audio.calls().back().volume, 0) << "muted with the game's sound effects";
    RedPacketSoundManager::Instance().PlaySound("noSuchSound", 1);
    EXPECT_TRUE(Logged("音频未找到noSuchSound"));
}

}  // namespace
