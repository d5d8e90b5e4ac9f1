// The red-envelope manager against the scripted server: start-up and login,
// the envelope cycle on the fake wall clock, the panels clicked by path,
// the withdrawal form and the record, and replies that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/TestInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/BackKey.h"
#include "game/net/CGBase.h"
#include "tests/support/DomesticTest.h"

using engine::PlayerPrefs;
using engine::input::TestInput;
using nlohmann::json;
using vesk::CGBase;
using vesk::RedEnvelopeManager;

namespace {

// The three helpers play the steps most envelope tests share: offer, refuse, open. Their
// ASSERT_TRUE leaves only the helper, so after a failure the calling test still runs on to its own
// checks.
class RedEnvelopeManagerTest : public testsupport::DomesticTest {
protected:
    // An envelope due, offered and shown.
    void Offer(RedEnvelopeManager* m) {
        // The reply has to be in place before the check, which may send its request straight away.
        // The check itself must be due: a later Offer needs isHaveRedCash cleared and the current
        // interval passed, or the server isn't asked.
        fake.Answer("/look/ad/v2", R"({"hasRedPacket":true})");
        m->CheckRedPacket(nullptr, nullptr);
        ASSERT_TRUE(FramesUntil([] { return Shown("waitOpen"); })) << LogText();
    }
    // The unopened envelope refused through its close button, once it shows.
    void Refuse() {
        Frames(130);  // the close button shows after 2 s
        ASSERT_TRUE(ClickPanel("waitOpen/close"));
        Frames(20);
    }
    // Opened (the listener's video skipped: OpenRedPacket at once).
    void Open(RedEnvelopeManager* m, double amount, double sum) {
        // redMoney is this one envelope and sumCash the whole balance after it, so a caller passes
        // both. hasRedPacket false says that no further envelope is due.
        fake.Answer("/cash/v2", json{{"redMoney", amount}, {"sumCash", sum}, {"hasRedPacket", false}}.dump());
        // This needs no offer first: a test may open envelope after envelope without Offer().
        m->OpenRedPacket();
        ASSERT_TRUE(FramesUntil([] { return Shown("haveOpen"); })) << LogText();
    }
};

// Both rows use one manager, with no engine reset between them. An Init that doesn't start must
// leave isInit false, or the second row would run as a repeated Init instead of a first one.
TEST_F(RedEnvelopeManagerTest, NothingStartsWithoutTheSwitchOrAnAddress) {
    struct Row {
        const char* why;
        bool open;
        std::vector<std::string> urls;
    } rows[] = {{"switched off", false, {"http://127.0.0.1:9"}}, {"no server address", true, {}}};
    for (const Row& r : rows) {
        RedEnvelopeManager* m = RedEnvelopeManager::Instance();
        vesk::RedPacketConfig config = Config();
        config.isOpenRedEnvelope = r.open;
        config.redPacketServerUrl = r.urls;
        m->Init(config, listener);
        Frames(10);
        EXPECT_FALSE(m->isInit) << r.why;
        // The fake's whole request list is counted, so a request of any kind from either row fails
        // here, not just a login.
        EXPECT_EQ(fake.Requests().size(), 0u) << r.why;
        EXPECT_FALSE(Node(std::string(kEntries) + "getCash")->activeSelf()) << r.why << ": entry buttons unchanged";
    }
    EXPECT_TRUE(Logged("(redPacketServerUrl is empty); not started"));
}

// Accepted are http and https addresses; other schemes and an empty string leave the button
// hidden.
TEST_F(RedEnvelopeManagerTest, OnlyAWebAddressGetsTheWinnersButton) {
    struct Row {
        std::string url;
        bool shown;
    } rows[] = {{"https://example.com/winners", true}, {"http://example.com/w", true},
                {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"", false}};
    for (const Row& r : rows) {
        // Each row gets a new scene and empty preferences, so neither a button already shown nor
        // stored player values reach the next row.
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        vesk::RedPacketConfig config = Config();
        config.winnersUrl = r.url;
        Start(Login(), config);
        EXPECT_EQ(Node(std::string(kEntries) + "winners")->activeSelf(), r.shown) << r.url;
    }
    // Two of the five rows log: the javascript and the file address. The empty one means that no
    // button is wanted and is passed over without a line. The count runs over the whole loop.
    EXPECT_EQ(CountLogged("winnersUrl is not a web address; no button"), 2);
}

TEST_F(RedEnvelopeManagerTest, ASecondInitSendsNoSecondLogin) {
    RedEnvelopeManager* m = Start();
    m->Init(Config(), listener);
    Frames(10);
    EXPECT_EQ(fake.Count("/login/v2"), 1);
    EXPECT_EQ(m->url, fake.Url());
}

TEST_F(RedEnvelopeManagerTest, TheLoginsBalanceIsStoredWhenPresentAndKeptWhenAbsentOrRefused) {
    struct Row {
        const char* why;
        // nullopt stands for a login without the field, which differs from 0.0: a zero that is
        // present overwrites the stored 3.25 with "0.00", an absent field leaves it alone.
        std::optional<double> sumCash;
        int cashLimit;
        std::string stored;
        int limit;
    } rows[] = {
        {"a real zero after a withdrawal", 0.0, 100, "0.00", 100},
        {"absent: the stored value stays", std::nullopt, 100, "3.25", 100},
        {"negative: refused", -1.0, 100, "3.25", 100},
        {"a balance", 12.5, 150, "12.50", 150},
        {"threshold 0 keeps the last one", 12.5, 0, "12.50", 100},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        // Before the first login the key is the id-less one.
        CGBase::SetPlayerMoney(1);
        EXPECT_EQ(PlayerPrefs::GetString("0PlayerMoney"), "1.00");
        // Money is stored under the player id followed by "PlayerMoney". With this id set, the
        // next call writes "7PlayerMoney", the key the login for player 7 goes on to use, so 3.25
        // is the value it must replace or keep.
        PlayerPrefs::SetString("PlayerId", "7");
        CGBase::SetPlayerMoney(3.25);
        json login = Login(7, r.sumCash);
        // A threshold of 0 isn't taken over: cashLimit then stays at its initial 100, whereas 150
        // replaces it.
        login["cashLimit"] = r.cashLimit;
        RedEnvelopeManager* m = Start(login);
        EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), r.stored) << r.why;
        EXPECT_EQ(m->cashLimit, r.limit) << r.why;
    }
    EXPECT_TRUE(Logged("GCLogin.sumCash -1 is no balance; refused"));
}

// The balance of 2.0 keeps the first part clear of the shorter interval for less than 0.5 in hand.
// Each wait is tried just short of its end and just past it: 29 then 31 s, 49 then 51 s, 14 then
// 16 s.
TEST_F(RedEnvelopeManagerTest, TheCheckAsksAtItsIntervalsOnTheWallClock) {
    RedEnvelopeManager* m = Start(Login(7, 2.0));
    // Whether the check asked the server; its reply is applied before it returns.
    auto check = [&](bool due) {
        fake.AnswerAlways("/look/ad/v2", json{{"hasRedPacket", due}}.dump());
        // Counted before the check, so that replies to earlier rounds can't be taken for this
        // one's.
        const int replies = CountLogged("收到服务器消息vesk.GCLookAd");
        const std::optional<int64_t> before = m->currRedTriggerTimer;
        m->CheckRedPacket(nullptr, nullptr);
        // A moved trigger time is the sign that a request went out; a check that comes too early
        // leaves it as it was.
        if (m->currRedTriggerTimer == before) return false;
        // The next interval depends on what the reply says, so the lambda waits for it. EXPECT is
        // used because ASSERT can't return from a lambda that yields a bool.
        EXPECT_TRUE(FramesUntil([&] { return CountLogged("收到服务器消息vesk.GCLookAd") > replies; })) << LogText();
        if (due) {
            Frames(5);
            m->CloseRedEnvelope();
            Frames(20);
            // Closing leaves the envelope due. Without this reset the next check would deal with
            // the unopened envelope and send no request, and the interval could not be measured.
            m->isHaveRedCash = false;
        }
        return true;
    };
    EXPECT_TRUE(check(false)) << "the first check asks at once";
    EXPECT_EQ(m->currRedPacketInterval, 30) << "none found: 30 s";
    Later(29);
    EXPECT_FALSE(check(false));
    Later(2);
    EXPECT_TRUE(check(true));
    EXPECT_EQ(m->currRedPacketInterval, 50) << "one found: 50 s";
    Later(49);
    EXPECT_FALSE(check(false));
    Later(2);
    EXPECT_TRUE(check(false));

    // Under 0.5 in hand every round is 15 s.
    CGBase::SetPlayerMoney(0.4);
    // The member and the stored value are set together, so the manager sees 0.4 whichever of the
    // two it reads.
    m->playerMoney = 0.4;
    // The last reply found nothing and left 30 s in force, so this round still has to wait that
    // long. The 15 s are seen only from here on.
    Later(31);
    EXPECT_TRUE(check(false));
    EXPECT_EQ(m->currRedPacketInterval, 15);
    Later(14);
    EXPECT_FALSE(check(false));
    Later(2);
    EXPECT_TRUE(check(false));
}

TEST_F(RedEnvelopeManagerTest, ADueEnvelopeIsOfferedAgainOnlyAfterTheWaitInterval) {
    RedEnvelopeManager* m = Start();
    Offer(m);
    EXPECT_EQ(listener->waitOpenShows, 1);
    m->CloseRedEnvelope();
    Frames(20);
    // CloseRedEnvelope isn't an opening: the envelope stays due, and the later checks rely on
    // that.
    ASSERT_TRUE(m->isHaveRedCash);
    Later(10);
    m->CheckRedPacket(nullptr, nullptr);
    Frames(5);
    EXPECT_FALSE(Shown("waitOpen")) << "10 s after the last offer";
    // Together with the 10 s before, this makes 21 s since the offer. The check at 10 s showed
    // nothing and must not have restarted the wait.
    Later(11);
    m->CheckRedPacket(nullptr, nullptr);
    Frames(5);
    EXPECT_TRUE(Shown("waitOpen")) << "21 s after";
    EXPECT_EQ(fake.Count("/look/ad/v2"), 1) << "a due envelope asks the server nothing";
}

// Traced over the four refusals: the count goes 1, 2, then the third raises the event and clears
// it, and the fourth makes it 1 again. Opening an envelope sets it to 0.
TEST_F(RedEnvelopeManagerTest, RefusalsCountTowardsInterstitialsAndTheEventAndAnOpenResetsThem) {
    RedEnvelopeManager* m = Start();
    for (int i = 1; i <= 4; ++i) {
        Offer(m);
        Refuse();
        EXPECT_EQ(listener->interstitials.size(), size_t(i)) << "one interstitial per refusal";
        EXPECT_EQ(listener->closeCountEvents, i >= 3 ? 1 : 0) << i;
        EXPECT_EQ(listener->closeWaits, i) << "the idle timer restarts";
        // The refused envelope would otherwise still be due and the next Offer would send no
        // request. The 60 s after it outlast the longest check interval, 50 s.
        m->isHaveRedCash = false;
        Later(60);
    }
    EXPECT_EQ(listener->interstitials.back(), "CloseRedPacketWaitOpen");
    EXPECT_EQ(PlayerPrefs::GetInt("RedPacketCloseCount"), 1) << "counted anew after the event";
    Offer(m);
    Open(m, 0.3, 0.3);
    EXPECT_EQ(PlayerPrefs::GetInt("RedPacketCloseCount"), 0);
}

// The fifth opening raises the event and leaves -1 in the stored count as the mark that it has
// fired, so openings six and seven don't raise it again. The number of envelopes received is kept
// apart from that count and goes on to 7.
TEST_F(RedEnvelopeManagerTest, TheOpenEventFiresOnceOnTheFifthEnvelope) {
    RedEnvelopeManager* m = Start();
    for (int i = 1; i <= 7; ++i) {
        Open(m, 0.3, 0.3 * i);
        m->CloseRedEnvelope();
        Frames(20);
        EXPECT_EQ(listener->openCountEvents, i >= 5 ? 1 : 0) << i;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("RedPacketOpenCount"), -1);
    EXPECT_EQ(m->GetHaveReceivedPacketNum(), 7);
    EXPECT_TRUE(Logged("红包领取累计达5次 触发事件"));
}

// Times since the first press: 0.5 s is inside the 1 s press limit, 2.5 s is past it but the
// request is still unanswered, and about 6.5 s is past the 5 s after which a press sends the
// request again.
TEST_F(RedEnvelopeManagerTest, TheOpenButtonSendsOnceAndAgainOnlyWhenNoReplyCameForFiveSeconds) {
    RedEnvelopeManager* m = Start();
    Offer(m);
    ASSERT_TRUE(ClickPanel("waitOpen/open"));
    EXPECT_EQ(listener->opens, 1) << "the listener's video";
    // The test listener only counts the press, so the call that follows a finished video is made
    // by hand. This is what sends the request.
    m->OpenRedPacket();  // as the listener does after the video
    Later(0.5);
    ClickPanel("waitOpen/open");
    Later(2);
    ClickPanel("waitOpen/open");
    EXPECT_EQ(listener->opens, 1) << "a press within 1 s, then one while the request is on its way";
    // No reply (the server holds it): after 5 s the request goes again, without a video.
    Frames(5);
    Later(4);
    fake.Answer("/cash/v2", R"({"redMoney":0.5,"sumCash":0.5,"hasRedPacket":false})");
    ClickPanel("waitOpen/open");
    // Still 1: the player has already watched the video for this envelope, so the repeated request
    // goes out without asking for another.
    EXPECT_EQ(listener->opens, 1);
    ASSERT_TRUE(FramesUntil([] { return Shown("haveOpen"); }));
    // The amount is written without trailing zeros and with its unit, the balance with two
    // decimals inside rich-text tags.
    EXPECT_EQ(PanelText("haveOpen/amount"), "0.5元");
    EXPECT_EQ(PanelText("haveOpen/balance"), "<color=#FDD7AE><size=80>0.50</size></color>");
    // A reply that came late is a reply: the next press asks for a video.
    m->CloseRedEnvelope();
    Frames(20);
    Later(60);
    Offer(m);
    // 10 s is longer than the 5 s limit for a missing reply. Had the manager still believed itself
    // waiting, this press would repeat the request without a video and the count would stay at 1.
    Later(10);
    ClickPanel("waitOpen/open");
    EXPECT_EQ(listener->opens, 2);
}

// The rows share one session and their order matters: the stored balance goes from 4.00 to 5.00,
// then 6.00, and stays there. Amount and balance are judged separately, so a refused redMoney
// (shown as 0) doesn't stop a good sumCash from being stored. 1e12 fails because it isn't below
// kMaxMoney, 1e10.
TEST_F(RedEnvelopeManagerTest, RepliesThatDoNotFitAreLoggedAndShownSafely) {
    RedEnvelopeManager* m = Start(Login(7, 4.0));
    struct Row {
        json reply;
        std::string amount, stored;
    } rows[] = {
        {{{"redMoney", -1}, {"sumCash", 5}}, "0元", "5.00"},
        {{{"redMoney", 1e12}, {"sumCash", 6}}, "0元", "6.00"},
        {{{"redMoney", 0.5}}, "0.5元", "6.00"},                    // no balance: kept
        {{{"redMoney", 0.5}, {"sumCash", -3}}, "0.5元", "6.00"},  // refused
    };
    for (const Row& r : rows) {
        fake.Answer("/cash/v2", r.reply.dump());
        m->OpenRedPacket();
        ASSERT_TRUE(FramesUntil([] { return Shown("haveOpen"); }));
        EXPECT_EQ(PanelText("haveOpen/amount"), r.amount) << r.reply.dump();
        EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), r.stored) << r.reply.dump();
        m->CloseRedEnvelope();
        Frames(20);
    }
    EXPECT_TRUE(Logged("GCCash: redMoney -1 is no amount"));
    EXPECT_TRUE(Logged("GCCash: sumCash -3 refused"));
}

// With 2.5 in hand and a threshold of 100, the domestic hint names the 97.50 still missing, while
// the overseas one is given the threshold itself.
TEST_F(RedEnvelopeManagerTest, ThePresentationFollowsIsAbroad) {
    struct Row {
        bool abroad;
        std::string title, desc, cashTips, hint, entry;
    } rows[] = {
        {false, "", "", "红包金额达到100.00元方可提现", "再赚97.50元即可以提现", "2.5元"},
        {true, rewards::Text("gongxi"), rewards::Text("receivedreward") + "\n" + rewards::Text("watchvideo"),
         rewards::Text("cashLimit", {"100"}), rewards::Text("cashnum", {"100"}), "$2.5"},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        RedEnvelopeManager* m = Start(Login(7, 2.5), Config(r.abroad));
        EXPECT_EQ(TextOf(std::string(kEntries) + "getCash/cashNum"), r.entry);
        // This text and the next are read before any panel has been opened, so they must already
        // be written by the time start-up is done.
        EXPECT_EQ(PanelText("cashTips/box/text"), r.cashTips);
        EXPECT_EQ(PanelText("haveOpen/hint"), r.hint);
        Offer(m);
        if (r.abroad) {
            EXPECT_EQ(PanelText("waitOpen/title"), r.title);
            EXPECT_EQ(PanelText("waitOpen/desc"), r.desc);
        } else {
            EXPECT_FALSE(Shown("waitOpen/title"));
            // The balance is 2.5, so isFirstGetRedPacket() is false here; the newcomer's text
            // can't depend on it. Only the phrase is searched for, not the full text.
            EXPECT_NE(PanelText("waitOpen/desc").find("新手专属红包!"), std::string::npos) << "the first envelope";
        }
    }
}

// 20 and 110 frames make the same 130 that Refuse() waits, just past closeBtnShowDelay. The key is
// taken in both states but closes the panel only in the second.
TEST_F(RedEnvelopeManagerTest, TheBackKeyClosesTheEnvelopeOnlyOnceItsCloseButtonShows) {
    RedEnvelopeManager* m = Start();
    Offer(m);
    EXPECT_TRUE(BackKey::Press()) << "taken, so nothing behind the envelope reacts";
    Frames(20);
    EXPECT_TRUE(Shown("waitOpen")) << "before the close button's delay";
    Frames(110);
    EXPECT_TRUE(BackKey::Press());
    Frames(20);
    EXPECT_FALSE(Shown("waitOpen"));
    EXPECT_EQ(PlayerPrefs::GetInt("RedPacketCloseCount"), 1) << "a refusal, as the button's";
    EXPECT_FALSE(m->isShowingRedEnvelope());
    EXPECT_FALSE(BackKey::Press()) << "with no envelope the key passes";
}

// Callbacks given to CheckRedPacket serve one showing and are then dropped; the standing pair runs
// when there are none. Each pair must run once per showing, as the exact list at the end demands.
TEST_F(RedEnvelopeManagerTest, TheMaskRunsTheOneShotCallbacksInsteadOfTheStandingOnes) {
    RedEnvelopeManager* m = Start();
    std::vector<std::string> calls;
    m->AddRedPacketOpenAction([&] { calls.push_back("open"); });
    m->AddRedPacketCloseAction([&] { calls.push_back("close"); });
    fake.Answer("/look/ad/v2", R"({"hasRedPacket":true})");
    m->CheckRedPacket([&] { calls.push_back("once open"); }, [&] { calls.push_back("once close"); });
    ASSERT_TRUE(FramesUntil([] { return Shown("waitOpen"); }));
    EXPECT_TRUE(m->isShowingRedEnvelope());
    m->CloseRedEnvelope();
    Frames(20);
    // The balance view raises the same mask without a check, so no one-shot callbacks are set and
    // the standing ones get their turn.
    m->GetCashHandler();
    m->CloseRedEnvelope();
    Frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"once open", "once close", "open", "close"}));
}

TEST_F(RedEnvelopeManagerTest, TheFormChecksWhatIsTypedAndSendsOnce) {
    struct Row {
        bool abroad;
        // An empty tip marks a row whose form must go through. sentPhone is what the request has
        // to carry: overseas it's a fixed number, whatever was typed, and the phone isn't checked
        // there.
        std::string name, account, phone, tip, sentPhone;
    } rows[] = {
        {false, " ", "a@b", "13800138000", rewards::Text("shuruxingming"), ""},
        {false, "Li", "a\x01" "b", "13800138000", "请输入支付宝账号", ""},
        {false, "Li", "a@b", "", "请输入手机号", ""},
        {false, "Li", "a@b", "1380013800", "请输入正确的手机号", ""},
        {false, "Li", "a@b", "138001380001", "请输入正确的手机号", ""},
        {false, "Li", "a@b", "1380013800x", "请输入正确的手机号", ""},
        {false, "  Li  ", " a@b ", "13800138000", "", "13800138000"},
        {true, "Li", "", "", rewards::Text("shuruzhanghao"), ""},
        {true, "Li", "a@b", "1380013800", "", "12345678910"},
        {true, "Li", "a@b", "13800138000", "", "12345678910"},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        // 150 is above the threshold of 100, so the cash-out button leads to the form and not to
        // the message about too little money.
        RedEnvelopeManager* m = Start(Login(7, 150), Config(r.abroad));
        m->GetCashHandler();
        Frames(40);
        ASSERT_TRUE(ClickPanel("haveOpen/cashOut"));
        Frames(40);
        ASSERT_TRUE(Shown("fillInfo"));
        Fill("fillInfo/name", r.name);
        Fill("fillInfo/account", r.account);
        Fill("fillInfo/phone", r.phone);
        fake.Answer("/cash/trigger/v2", R"({"isCash":true,"surplusCash":50,"uuid":"0123456789abcdef"})");
        // The number of earlier withdrawals is noted, since the fake server's list may hold those
        // of previous rows.
        const size_t before = Sent("/cash/trigger/v2").size();
        MarkLog();
        // Two presses with no frame between them: the first has to mark the withdrawal as on its
        // way at once, before a reply can arrive.
        ClickPanel("fillInfo/submit");
        ClickPanel("fillInfo/submit");
        Frames(1);
        if (!r.tip.empty()) {
            EXPECT_TRUE(TippedText(r.tip)) << r.name << "|" << r.account << "|" << r.phone;
            // A few more frames give a request sent by mistake the time to show up before its
            // absence is checked.
            Frames(5);
            EXPECT_EQ(Sent("/cash/trigger/v2").size(), before) << "nothing sent";
            continue;
        }
        ASSERT_TRUE(FramesUntil([] { return Shown("SubInfo"); })) << LogText();
        EXPECT_FALSE(Shown("fillInfo")) << "the confirmation takes the form's place";
        auto sent = Sent("/cash/trigger/v2");
        ASSERT_EQ(sent.size(), before + 1) << "a second submit while the first is on its way is ignored";
        // cashNum is the threshold, 100, and not the balance of 150. Name and account arrive
        // without the blanks typed around them.
        EXPECT_EQ(sent.back(), (json{{"userID", 7}, {"cashNum", 100}, {"aliPayAccount", "a@b"},
                                 {"phoneNumber", r.sentPhone}, {"realName", "Li"}}));
        EXPECT_EQ(PanelText("SubInfo/account"), r.abroad ? "a@b" : "a@b（已绑定）");
        // The first eight characters of the order id, "01234567", followed by player id 7.
        EXPECT_EQ(PanelText("SubInfo/id"), "012345677");
        EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), "50.00");
        EXPECT_FALSE(m->isHaveSub);
    }
}

// isHaveSub blocks further submits while it's set, so every kind of answer has to clear it: a
// refusal with or without a text, a "TIPS:" body and one that doesn't parse. A path that forgot it
// would lock the form for the rows after it.
TEST_F(RedEnvelopeManagerTest, ARefusedOrFailedWithdrawalLeavesTheFormForAnotherTry) {
    RedEnvelopeManager* m = Start(Login(7, 150));
    m->cashLimit = 100;
    struct Row {
        std::string reply, tip;
    } rows[] = {
        {R"({"isCash":false,"surplusCash":150,"TIP":"balance too low for this withdrawal"})", "balance too low for this withdrawal"},
        {R"({"isCash":false,"surplusCash":150})", "ERROR"},
        {"TIPS:server busy", "server busy"},
        {R"({"isCash":"yes"})", ""},  // does not parse: logged, the request ends
    };
    // With 150 against a threshold of 100 this opens the withdrawal form itself, which stays open
    // through all four rows.
    m->OpenCashTips();
    Frames(40);
    for (const Row& r : rows) {
        Fill("fillInfo/name", "Li");
        Fill("fillInfo/account", "a@b");
        Fill("fillInfo/phone", "13800138000");
        fake.Answer("/cash/trigger/v2", r.reply);
        MarkLog();
        m->OnSubInfoHandle();
        // Set before the call returns, not when the reply comes.
        EXPECT_TRUE(m->isHaveSub);
        ASSERT_TRUE(FramesUntil([m] { return !m->isHaveSub; })) << r.reply;
        if (!r.tip.empty()) {
            EXPECT_TRUE(TippedText(r.tip) || Logged("server busy")) << r.reply;
        }
        EXPECT_TRUE(Shown("fillInfo"));
        EXPECT_FALSE(Shown("SubInfo"));
    }
}

// A record needs both an id and a numeric time. "0" is a valid time, the epoch, which reads 08:00
// in the fixed UTC+8. 1700000000000 is in milliseconds: 22:13:20 UTC on 14 November 2023, so
// 06:13:20 on the 15th. The id is cut to eight characters before the player id is added; a shorter
// one is used whole, "abc" giving "abc7".
TEST_F(RedEnvelopeManagerTest, TheRecordTakesOnlyAWithdrawalWithAnIdAndATime) {
    struct Row {
        json reply;
        bool record;
        std::string id, date;
    } rows[] = {
        {{{"uuid", ""}, {"cashNum", 0}, {"createTime", ""}}, false, "", ""},
        {{{"uuid", "abcdef0123456789"}, {"cashNum", 100}, {"createTime", "abc"}}, false, "", ""},
        {{{"uuid", "abcdef0123456789"}, {"cashNum", 100}, {"createTime", "0"}}, true, "abcdef017", "1970-01-01 08:00:00"},
        {{{"uuid", "abc"}, {"cashNum", 100}, {"createTime", "1700000000000"}}, true, "abc7", "2023-11-15 06:13:20"},
        {{{"uuid", std::string(10240, 'u')}, {"cashNum", 100}, {"createTime", "1700000000000"}}, true, "uuuuuuuu7", "2023-11-15 06:13:20"},
    };
    for (const Row& r : rows) {
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        // Prepared before Start(), because the record is asked for during start-up without any
        // call from the test.
        fake.Answer("/cash/record/v2", r.reply.dump());
        RedEnvelopeManager* m = Start();
        EXPECT_EQ(m->lastCashRecord.has_value(), r.record) << r.reply.dump().substr(0, 80);
        EXPECT_EQ(Node(std::string(kEntries) + "record")->activeSelf(), r.record);
        if (!r.record) continue;
        EXPECT_EQ(m->lastCashRecord->cashID, r.id);
        EXPECT_EQ(m->lastCashRecord->cashDate, r.date);
        m->OpenCashRecord();
        Frames(40);
        EXPECT_EQ(PanelText("cashRecord/box/id"), rewards::Text("dingdanhao", {r.id}));
        EXPECT_EQ(PanelText("cashRecord/box/date"), rewards::Text("riqi", {r.date}));
        EXPECT_TRUE(BackKey::Press());
        Frames(20);
        EXPECT_FALSE(Shown("cashRecord")) << "the back key closes the record through its close";
    }
    EXPECT_TRUE(Logged("GCCashRecord: createTime \"abc\" is not a time; no record"));
}

// With the effect on, the new balance is held back: 1.00 stays stored while the envelope is open,
// and 1.50 replaces it once the flying amount has landed.
TEST_F(RedEnvelopeManagerTest, TheAmountEffectStoresTheBalanceWhenItLandsCountingUp) {
    vesk::RedPacketConfig config = Config();
    config.showGetEffect = true;
    RedEnvelopeManager* m = Start(Login(7, 1.0), config);
    // Has to follow Start(), which sets the flag itself.
    m->isCN = false;  // the counting prefix of a device not in Chinese
    Open(m, 0.5, 1.5);
    EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), "1.00") << "not before the effect";
    m->CloseRedEnvelope();
    Frames(30);
    EXPECT_TRUE(Shown("effect"));
    EXPECT_EQ(PanelText("effectText"), "0.50");
    // The text vanishing is the sign that the amount has landed, and the stored balance is read
    // right after it.
    ASSERT_TRUE(FramesUntil([] { return !Shown("effectText"); }, 5));
    EXPECT_EQ(PlayerPrefs::GetString("7PlayerMoney"), "1.50");
    Frames(60);
    // The dollar sign comes from isCN being false, although this is the domestic presentation,
    // whose entry text otherwise ends in 元.
    EXPECT_EQ(TextOf(std::string(kEntries) + "getCash/cashNum"), "$1.5") << "counted up to the balance";
    EXPECT_TRUE(Logged("显示红包领取特效"));
}

}  // namespace
