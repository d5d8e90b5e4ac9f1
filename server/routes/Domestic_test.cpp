// The domestic family's rules on both store engines, without HTTP around
// them: envelopes, withdrawals, the gold list and bubbles.
#include "server/routes/Domestic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <regex>

#include "server/tests/support/ServiceTest.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

// Drives the handlers by path and JSON body. The store, clock and rules come from the base class,
// so a test can change a rule or move the clock between two calls.
class DomesticTest : public testing::ServiceTest {
protected:
    // Hands back the reply unjudged, with its status, body and log result, for the calls that
    // expect a refusal.
    ServiceReply Raw(const std::string& path, const json& body, const std::string& device = "dev-A") {
        return ServiceTest::Raw(path, body.dump(), device);
    }
    // A reply the game parses; a notice fails the test.
    json Post(const std::string& path, const json& body, const std::string& device = "dev-A") {
        ServiceReply r = Raw(path, body, device);
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT: the test
        // goes on with whatever the parse below gives.
        EXPECT_EQ(r.body.rfind("TIPS", 0), std::string::npos) << path << " answered " << r.body;
        // With exceptions off, a body that is not JSON becomes a discarded value here instead of
        // throwing.
        return json::parse(r.body, nullptr, false);
    }
    // The device tells who logs in. The first login of a test creates player 1, the id the later
    // requests carry.
    json Login(const std::string& device = "dev-A") { return Post("/login/v2", {{"userID", 0}}, device); }
    // Sets the balances, in minor units for cash, rather than adding to them. Today's paid
    // counters stay as they were, so nothing given here uses up a daily cap.
    void Give(int64_t id, int64_t cash, int64_t gold) {
        PlayerRecord p = Record(id);
        p.cash = cash;
        p.gold = gold;
        store_->Transact([&](StoreSession& s) { s.SavePlayer(p); });
    }
    // A form that is whole by default, so a case spoils just the field it is about. The amount is
    // a double so that fractions and 1e300 can be sent too.
    static json Withdrawal(double cashNum, const std::string& phone = "13800138000", const std::string& account = "pay@example.cn",
                           const std::string& name = "李雷") {
        return {{"userID", 1}, {"cashNum", cashNum}, {"aliPayAccount", account}, {"phoneNumber", phone}, {"realName", name}};
    }
};

TEST_P(DomesticTest, AnEnvelopeIsDueAnIntervalAfterTheLastPaymentAndPaidOnce) {
    const json id = {{"userID", 1}};
    // With no envelope paid yet the interval is not looked at, and the player has no row in
    // domestic_players.
    EXPECT_EQ(Login()["hasRedPacket"], true) << "the first at once";
    EXPECT_EQ(Post("/look/ad/v2", {{"userID", 1}, {"currentPassedID", -1}})["hasRedPacket"], true);
    // LookAd loads the state without a lock and saves nothing, so asking neither spends the
    // envelope nor restarts its interval.
    EXPECT_EQ(Post("/look/ad/v2", id)["hasRedPacket"], true) << "asking again changes nothing";

    json first = Post("/cash/v2", id);
    const auto& amounts = rules_.domestic.envelopeAmountsBase;
    // The drawn amount goes through LocalMoney before it is paid. This check rests on that giving
    // this player an amount from the base list.
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), Minor(first["redMoney"])), amounts.end()) << first;
    EXPECT_EQ(Minor(first["sumCash"]), Minor(first["redMoney"]));
    // The reply is worked out from the state after the payment, when no time has passed since the
    // last envelope.
    EXPECT_EQ(first["hasRedPacket"], false);
    EXPECT_EQ(first["isIndulge"], false);
    // The interval is checked before anything is drawn, paid or saved, so the refusal leaves the
    // time of the last payment alone.
    EXPECT_EQ(Raw("/cash/v2", id).logResult, "notice: no red envelope yet, try again later");
    EXPECT_EQ(Post("/look/ad/v2", id)["hasRedPacket"], false);
    EXPECT_EQ(Login()["hasRedPacket"], false);

    // The clock advances in seconds, the rule is in milliseconds. Exactly one interval is enough,
    // as the handler compares with >=.
    clock_.Advance(rules_.domestic.envelopeMs / 1000);
    EXPECT_EQ(Login()["hasRedPacket"], true);
    json second = Post("/cash/v2", id);
    EXPECT_EQ(Minor(second["sumCash"]), Minor(first["redMoney"]) + Minor(second["redMoney"]));
    EXPECT_EQ(Record(1).cash, Minor(second["sumCash"]));
    EXPECT_EQ(Minor(Login()["sumCash"]), Minor(second["sumCash"]));
}

// The server's rows of the bad input, and the rest of what a
// client may send wrong: a notice or a TIP, and nothing changed.
TEST_P(DomesticTest, RefusalsAnswerANoticeOrATipAndChangeNothing) {
    Login();
    Login("dev-B");
    // It also gives player 1 a domestic_players row, so the comparison at the end has something to
    // compare.
    Post("/cash/v2", {{"userID", 1}});  // no envelope due after it
    // 150.00 covers a withdrawal of 100, so a TIP about the form in those cases cannot come from
    // the balance. 200 is offered but costs 20,000 minor units against 15,000 held.
    Give(1, 15'000, 999'999);            // 150.00, just short of the gold withdrawal
    const PlayerRecord before = Record(1);
    const SqlRows state = Query("SELECT * FROM domestic_players ORDER BY player_id");

    // Bodies are compared as text, so the order of the members counts, which is why this is an
    // ordered_json. A refusal carries a TIP and no uuid.
    auto tip = [](const std::string& text) {
        return nlohmann::ordered_json{{"isCash", false}, {"surplusCash", 150.0}, {"TIP", text}}.dump();
    };
    // The gold reply has no surplusCash, and its balance is the gold.
    auto goldTip = [](const std::string& text) {
        return nlohmann::ordered_json{{"result", false}, {"isCash", false}, {"currentGold", 999999}, {"TIP", text}}.dump();
    };
    const std::string name = "enter your real name (at most 64 characters)";
    const std::string phone = "enter a mobile number of 11 digits";
    const std::string amount = "this amount cannot be withdrawn";
    // Turns a money form into a gold one: the account moves to its other member name, the amount
    // goes, as the rules set it, and cashId takes the one value its schema accepts.
    auto gold = [](json form) {
        form.erase("cashNum");
        form["account"] = form["aliPayAccount"];
        form.erase("aliPayAccount");
        form["cashId"] = 1;
        return form;
    };
    // A request that fails its schema or its player lookup gets a bare TIPS notice; a withdrawal
    // its handler turns down gets a JSON reply with a TIP. A name of 65 characters passes the
    // schema and fails in the handler, one of 257 fails in the schema. The handler checks the form
    // first, then the amount, then the balance.
    struct Case {
        std::string path;
        json body;
        std::string answer;
        // Last and defaulted, so only the cases where dev-B asks for dev-A's player name a device.
        std::string device = "dev-A";
    } cases[] = {
        {"/cash/v2", {{"userID", 1}}, "TIPS:no red envelope yet, try again later"},
        {"/cash/v2", {{"userID", 1}}, "TIPS:unknown player", "dev-B"},
        {"/cash/trigger/v2", Withdrawal(200), tip("balance too low for this withdrawal")},
        {"/cash/trigger/v2", Withdrawal(99.99), tip(amount)},
        {"/cash/trigger/v2", Withdrawal(150), tip(amount)},
        {"/cash/trigger/v2", Withdrawal(0), tip(amount)},
        {"/cash/trigger/v2", Withdrawal(-100), tip(amount)},
        {"/cash/trigger/v2", Withdrawal(1e300), tip(amount)},
        {"/cash/trigger/v2", Withdrawal(100, "1380013800"), tip(phone)},
        {"/cash/trigger/v2", Withdrawal(100, "138001380000"), tip(phone)},
        {"/cash/trigger/v2", Withdrawal(100, "1380013800a"), tip(phone)},
        {"/cash/trigger/v2", Withdrawal(100, ""), tip(phone)},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", " "), tip("enter your payment account (at most 64 characters)")},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", "pay", ""), tip(name)},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", "pay", "Li\nLei"), tip(name)},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", "pay", "Li\xC2\x85Lei"), tip(name)},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", "pay", std::string(65, 'x')), tip(name)},
        {"/cash/trigger/v2", Withdrawal(100, "13800138000", "pay", std::string(257, 'x')), "TIPS:invalid realName"},
        {"/cash/trigger/v2", {{"userID", 1}, {"cashNum", "100"}}, "TIPS:invalid cashNum"},
        {"/cash/trigger/v2", Withdrawal(100), "TIPS:unknown player", "dev-B"},
        {"/gold/cash", gold(Withdrawal(0, "00000000")), goldTip("not enough gold: 1000000 needed")},
        {"/gold/cash", gold(Withdrawal(0, "0000000")), goldTip(phone)},
        {"/gold/cash", {{"userID", 1}, {"cashId", 2}}, "TIPS:invalid cashId"},
        {"/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", -1}}, "TIPS:invalid useCount"},
        {"/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 10000}}, "TIPS:invalid useCount"},
        {"/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 1}}, "TIPS:unknown player", "dev-B"},
        {"/bubble/receive", {{"userID", 2}}, "TIPS:unknown player"},
        {"/look/ad/v2", {{"userID", 1}, {"currentPassedID", "x"}}, "TIPS:invalid currentPassedID"},
        {"/cash/record/v2", {{"userID", 1}}, "TIPS:unknown player", "dev-B"},
    };
    for (const auto& c : cases) {
        ServiceReply r = Raw(c.path, c.body, c.device);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.answer) << c.path << " " << c.body;
    }
    EXPECT_EQ(Record(1), before);
    SqlRows now = Query("SELECT * FROM domestic_players ORDER BY player_id");
    // Must hold before the loop, which indexes both results by the same row.
    ASSERT_EQ(now.size(), state.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].values, state[i].values) << i;
    EXPECT_TRUE(Query("SELECT id FROM domestic_withdrawals").empty());
    // With no withdrawal kept, the record is answered with empty values and not with a notice.
    EXPECT_EQ(Post("/cash/record/v2", {{"userID", 1}}), json({{"uuid", ""}, {"cashNum", 0}, {"createTime", ""}}));
}

TEST_P(DomesticTest, AWithdrawalIsDeductedOnceAndKeptWithItsFormNeverLogged) {
    Login();
    // Money goes 35,050 - 10,000 = 25,050, then - 20,000 = 5,050. Gold ends at 1,000,005 -
    // 1,000,000 = 5.
    Give(1, 35'050, 1'000'005);  // 350.50
    const int64_t sent = clock_.NowMs();
    // Fields trimmed; a name of 64 characters of three bytes each is whole.
    std::string hanzi;
    // 192 bytes in all. The limit counts characters by skipping UTF-8 continuation bytes; a count
    // of bytes would refuse this name.
    for (int i = 0; i < 64; ++i) hanzi += "\xE6\x9D\x8E";  // 李
    ServiceReply r = Raw("/cash/trigger/v2", Withdrawal(100, " 13800138000 ", " pay@example.cn\t", hanzi));
    // The note holds the amount alone: no account, phone or name.
    EXPECT_EQ(r.logResult, "ok, withdrawal 100");
    json paid = json::parse(r.body);
    EXPECT_EQ(paid["isCash"], true);
    EXPECT_EQ(Minor(paid["surplusCash"]), 25'050);
    EXPECT_FALSE(paid.contains("TIP"));
    const std::string uuid = paid["uuid"];
    EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{32}"))) << uuid;

    // Sent again (its reply lost): the same answer, deducted once.
    json again = Post("/cash/trigger/v2", Withdrawal(100, "13800138000", "pay@example.cn", hanzi));
    // The first form came with spaces and a tab, this one without. They match because fields are
    // trimmed before they are kept and compared.
    EXPECT_EQ(again["uuid"], uuid);
    EXPECT_EQ(Minor(again["surplusCash"]), 25'050);
    // Another tier and the placeholder phones are withdrawals of their own.
    json tier = Post("/cash/trigger/v2", Withdrawal(200, "00000000"));
    EXPECT_EQ(Minor(tier["surplusCash"]), 5'050);
    // A repeat must match in kind, amount, account, phone and name, so a different amount gets an
    // order id of its own.
    EXPECT_NE(tier["uuid"], uuid);
    // The other phone matters: with the first one this would be answered as a repeat, before the
    // balance is looked at. Here 10,000 is needed and 5,050 is left.
    EXPECT_EQ(Post("/cash/trigger/v2", Withdrawal(100, "12345678910"))["TIP"], "balance too low for this withdrawal");

    SqlRows kept = Query("SELECT kind, cash_num, cost, account, phone, real_name, created_ms FROM domestic_withdrawals ORDER BY id");
    // Neither the repeat nor the refused withdrawal adds a row.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Text(3), "pay@example.cn");
    EXPECT_EQ(kept[0].Text(4), "13800138000");
    EXPECT_EQ(kept[0].Text(5), hanzi);
    // The cost is in minor units, while cash_num keeps the whole units asked for: 10,000 against
    // 100.
    EXPECT_EQ(kept[0].Int(2), 10'000);
    EXPECT_EQ(kept[1].Int(1), 200);
    EXPECT_GE(kept[0].Int(6), sent);

    // The gold withdrawal pays the rules' 50 for a million gold.
    json goldPaid = Post("/gold/cash", {{"userID", 1}, {"cashId", 1}, {"account", "pay"}, {"phoneNumber", "00000000"},
                                        {"realName", "Li Lei"}});
    EXPECT_EQ(goldPaid["result"], true);
    EXPECT_EQ(goldPaid["isCash"], true);
    EXPECT_EQ(goldPaid["currentGold"], 5);
    EXPECT_FALSE(goldPaid.contains("surplusCash"));
    EXPECT_EQ(Record(1).gold, 5);
    EXPECT_EQ(Record(1).cash, 5'050);

    // The record is the last withdrawal, its time in milliseconds as text.
    json record = Post("/cash/record/v2", {{"userID", 1}});
    // Money and gold withdrawals share one table, and the record takes the newest row of either
    // kind.
    EXPECT_EQ(record["uuid"], goldPaid["uuid"]);
    EXPECT_EQ(record["cashNum"], 50);
    EXPECT_GE(std::stoll(record["createTime"].get<std::string>()), sent);

    // A minute later the same form is a new withdrawal.
    Give(1, 10'000, 0);
    // One second past the 60 seconds in which the same form counts as a repeat. The balance of
    // 10,000 is exactly the cost, which is enough.
    clock_.Advance(61);
    json later = Post("/cash/trigger/v2", Withdrawal(100, "13800138000", "pay@example.cn", hanzi));
    EXPECT_NE(later["uuid"], uuid);
    EXPECT_EQ(Minor(later["surplusCash"]), 0);
}

// The list pieces the game used are credited from the server's own list,
// once, never faster than the game drops them; the game's count of its
// gold is not taken.
TEST_P(DomesticTest, AGoldListIsCreditedOnceFromTheServersOwnList) {
    json login = Login();
    // Until the first payment saves a row, the list is the rules' goldList and its pieces are
    // timed from the player's creation.
    const std::string firstList = json(rules_.goldList).dump();
    EXPECT_EQ(login["goldList"], firstList);
    const int64_t pace = rules_.domestic.goldPieceMs / 1000;
    // Two intervals allow 1 + 2 = 3 pieces, the first being free at once. The count of 4 is
    // refused for its pace only if the list holds at least four pieces, since a longer count is
    // first cut to the list's length.
    clock_.Advance(pace * 2);
    EXPECT_EQ(Raw("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 4}}).body,
              "TIPS:no new gold yet, try again later")
        << "three pieces at most by now";
    json next = Post("/gold/list", {{"userID", 1}, {"currentGold", 999'999}, {"useCount", 3}});
    const int64_t credited = rules_.goldList[0] + rules_.goldList[1] + rules_.goldList[2];
    EXPECT_EQ(next["currentGold"], credited);
    ASSERT_TRUE(next["goldList"].is_array());
    // When the draw gives the list just used, the handler takes the one after it, which needs at
    // least two lists in the rules.
    EXPECT_NE(next["goldList"].dump(), firstList) << "a new list, unlike the last";
    EXPECT_NE(std::find(rules_.domestic.goldLists.begin(), rules_.domestic.goldLists.end(),
                        next["goldList"].get<std::vector<int>>()),
              rules_.domestic.goldLists.end());
    // The login sends the list as JSON text, the gold list reply as an array, hence the dump.
    EXPECT_EQ(Login()["goldList"], next["goldList"].dump()) << "the login carries the list the game holds";

    // The new list's first piece at once; all five of it 12 s later.
    EXPECT_EQ(Raw("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 2}}).body,
              "TIPS:no new gold yet, try again later");
    // The time of a list starts again when it is issued, so four more intervals allow 1 + 4 = 5
    // pieces.
    clock_.Advance(pace * 4);
    std::vector<int> pieces = next["goldList"];
    json after = Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 5}});
    EXPECT_EQ(after["currentGold"], credited + std::accumulate(pieces.begin(), pieces.end(), 0));
    // A count of zero credits nothing but still replaces the list.
    json none = Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 0}});
    EXPECT_EQ(none["currentGold"], after["currentGold"]);
    EXPECT_EQ(Record(1).gold, after["currentGold"].get<int64_t>());

    // A game whose reply was lost counts the pieces of the list before: a
    // shorter list gives what it has, a count beyond every list is refused.
    rules_.domestic.goldLists = {{7}};
    EXPECT_EQ(Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 0}})["goldList"], json({7}));
    clock_.Advance(pace * 10);
    // The longest list is now the login's goldList with its five pieces, so 6 is refused outright,
    // while 5 passes and is cut to the single piece held, worth 7.
    EXPECT_EQ(Raw("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 6}}).body, "TIPS:invalid useCount");
    EXPECT_EQ(Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 5}})["currentGold"],
              none["currentGold"].get<int64_t>() + 7);
}

TEST_P(DomesticTest, BubblesComeOnePerIntervalAndSoManyADay) {
    // Set before the first login, as a day's count is taken from the rules when the day's state is
    // first made.
    rules_.surplusBubbleCount = 2;
    EXPECT_EQ(Login()["surplusBubbleCount"], 2);
    json first = Post("/bubble/receive", {{"userID", 1}});
    const auto& golds = rules_.domestic.bubbleGold;
    EXPECT_NE(std::find(golds.begin(), golds.end(), first["gold"].get<int>()), golds.end());
    EXPECT_EQ(first["currentGold"], first["gold"]);
    EXPECT_EQ(first["surplusBubbleCount"], 1);
    // One bubble is still left, so this refusal comes from the interval.
    EXPECT_EQ(Raw("/bubble/receive", {{"userID", 1}}).body, "TIPS:no bubble yet, try again later");
    clock_.Advance(rules_.domestic.bubbleMs / 1000);
    json second = Post("/bubble/receive", {{"userID", 1}});
    EXPECT_EQ(second["surplusBubbleCount"], 0);
    EXPECT_EQ(second["currentGold"], first["gold"].get<int>() + second["gold"].get<int>());
    clock_.Advance(rules_.domestic.bubbleMs / 1000);
    // The interval is over, so what refuses is the day's count.
    EXPECT_EQ(Raw("/bubble/receive", {{"userID", 1}}).body, "TIPS:no bubbles left today");
    EXPECT_EQ(Login()["surplusBubbleCount"], 0);
    // Exactly one day later is the next UTC day, whatever the hour the test runs at.
    clock_.Advance(24 * 3600);
    // The login works out the new day's count without saving it; the next bubble paid writes it.
    EXPECT_EQ(Login()["surplusBubbleCount"], 2) << "a new server day";
    EXPECT_EQ(Post("/bubble/receive", {{"userID", 1}})["surplusBubbleCount"], 1);
}

// Envelopes are money, gold lists and bubbles gold, within the same daily
// caps as the overseas claims: cut to what is left, then a notice, and an
// envelope is no longer offered.
TEST_P(DomesticTest, ThePayoutsKeepTheDailyCaps) {
    rules_.limits.dailyMoneyBase = 40;  // 0.40, below two envelopes
    rules_.limits.dailyGold = 100;
    // With no intervals to wait for, the caps are what refuses below.
    rules_.domestic.envelopeMs = rules_.domestic.bubbleMs = rules_.domestic.goldPieceMs = 0;
    rules_.domestic.bubbleGold = {30};
    Login();
    // The loop ends by itself: an envelope is offered only while the cap has room, and the last
    // one is cut to fit. Had 30 been paid, the next envelope would give at most 10, so the sum is
    // exactly 40.
    int64_t money = 0;
    while (Post("/look/ad/v2", {{"userID", 1}})["hasRedPacket"] == true) money += Minor(Post("/cash/v2", {{"userID", 1}})["redMoney"]);
    EXPECT_EQ(money, 40);
    // The interval of zero has passed, so the refusal comes from the payment and names the daily
    // limit.
    EXPECT_EQ(Raw("/cash/v2", {{"userID", 1}}).body, "TIPS:daily money limit reached");
    EXPECT_EQ(Login()["hasRedPacket"], false);

    EXPECT_EQ(Post("/bubble/receive", {{"userID", 1}})["gold"], 30);
    // The bubble left 100 - 30 = 70 for the day, and the list is worth more than that.
    EXPECT_EQ(Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 5}})["currentGold"], 100)
        << "cut to what is left";
    EXPECT_EQ(Raw("/bubble/receive", {{"userID", 1}}).body, "TIPS:daily gold limit reached");
    // The refusal comes before a new list is drawn or saved, so the player keeps the held list and
    // its pieces.
    EXPECT_EQ(Raw("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 1}}).body,
              "TIPS:daily gold limit reached");
    EXPECT_EQ(Record(1).gold, 100);
    clock_.Advance(24 * 3600);
    EXPECT_EQ(Login()["hasRedPacket"], true);
    // The balance carries over while the day's counter starts again. The piece's worth depends on
    // the list drawn, so the check only asks for more than 100.
    EXPECT_GT(Post("/gold/list", {{"userID", 1}, {"currentGold", 0}, {"useCount", 1}})["currentGold"], 100)
        << "the pieces kept for the next day";
}

// Runs each test once per engine and puts the engine's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, DomesticTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server
