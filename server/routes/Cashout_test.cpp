// Cash-out orders, payments and the phone prize on both store engines:
// what a step asks for and when it moves, what is charged once, what the
// clock does, and every refusal changing nothing.
#include "server/routes/Cashout.h"

#include <gtest/gtest.h>

#include <functional>

#include "server/tests/support/ServiceTest.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

enum Op { kPlace = 0, kPhoneCash = 1, kLookDetail = 2, kCashNext = 3, kPhoneNext = 4, kPhoneDetail = 5 };
enum Type { kCash = 0, kPhone = 1, kFail = 2, kPhoneFail = 3, kCashTrue = 4 };

class CashoutTest : public testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) return;
        rules_.newPlayerCashBase = 1000;  // 10.00
        rules_.newPlayerGold = 30'000;
    }
    json CashBody(int64_t id, int op, int cashId, json extra = json::object()) {
        extra["userID"] = id;
        extra["operateType"] = op;
        extra["cashId"] = cashId;
        return extra;
    }
    json Cash(int64_t id, int op, int cashId, json extra = json::object()) {
        return Post("//b/cash", CashBody(id, op, cashId, std::move(extra)));
    }
    json Place(int64_t id, int cashId) { return Cash(id, kPlace, cashId, {{"account", "acct-1"}}); }
    // A level pass paid: one watched video. Returns what it paid.
    int64_t Video(int64_t id) {
        Post("//b/game/pass", {{"userID", id}});
        return Minor(Claim(id, 1)["bonusNum"]);
    }
    // An order's step, videos owed, seconds left and type.
    static json Step(const json& order) {
        return {order["id"], order["ad"], order["surplus"], order["type"]};
    }
    json Phone(int64_t id) { return Cash(id, kPhoneDetail, 0)["order"]; }
    json CountDownList(int64_t id) {
        return json::parse(Post("/login/v2", {{"userID", id}})["countDownList"].get<std::string>());
    }
    int64_t Orders() { return Query("SELECT COUNT(*) FROM orders").at(0).Int(0); }
};

// The shipped first money offer: five steps, each waiting for its videos
// or its countdown (step 3 for the countdown alone), then paid out.
TEST_P(CashoutTest, AnOrderIsChargedOnceAndWalksItsStepsToPaidOut) {
    const int64_t id = Login();
    json placed = Place(id, 1);
    EXPECT_EQ(placed["result"], true);
    EXPECT_EQ(placed["operateType"], kPlace);
    EXPECT_EQ(Minor(placed["sumCash"]), 900);
    EXPECT_EQ(Step(placed["order"]), json({0, 2, 86400, kCash}));
    EXPECT_EQ(placed["order"]["cashId"], 1);
    EXPECT_GT(placed["order"]["st"].get<int64_t>(), 0);
    json again = Place(id, 1);
    EXPECT_EQ(again["result"], false);
    EXPECT_FALSE(again.contains("order"));
    EXPECT_EQ(Minor(again["sumCash"]), 900) << "one order, one charge";

    struct Walk {
        int videos;
        int64_t waitSeconds;
        json after;  // step, ad, surplus, type
    } walk[] = {
        {2, 0, {1, 3, 3600, kCash}},      {0, 3600, {2, 5, 86400, kCash}}, {0, 86400, {3, 0, 7200, kCash}},
        {1, 7200, {4, 3, 86400, kCash}},  // a video does not shorten a step that asks none
        {3, 0, {4, 0, 0, kCashTrue}},
    };
    int64_t cash = 900;
    for (const Walk& w : walk) {
        SCOPED_TRACE(w.after.dump());
        json early = Cash(id, kCashNext, 1);
        EXPECT_EQ(early["result"], false) << "nothing done yet: the same step";
        for (int v = 0; v < w.videos; ++v) cash += Video(id);
        clock_.Advance(w.waitSeconds);
        json next = Cash(id, kCashNext, 1);
        EXPECT_EQ(next["result"], true);
        EXPECT_EQ(Step(next["order"]), w.after);
        EXPECT_EQ(Minor(next["sumCash"]), cash);
        EXPECT_EQ(Cash(id, kCashNext, 1)["result"], false) << "a second tap moves nothing";
    }
    EXPECT_EQ(Cash(id, kLookDetail, 1)["order"]["st"], 0);
    EXPECT_EQ(Place(id, 1)["result"], false) << "a money offer is paid out once";
    json listed = CountDownList(id);
    ASSERT_EQ(listed.size(), 2u);  // the phone order and this one
    EXPECT_EQ(Step(listed[1]), json({4, 0, 0, kCashTrue}));
    EXPECT_EQ(Record(id).cash, cash);
}

// A step that runs out with videos owed fails where its rule says so (step
// 0 as shipped); applying again starts it over without a second charge.
// A gold offer paid out may be bought again.
TEST_P(CashoutTest, AFailedOrderIsAppliedForAgainWithoutASecondCharge) {
    const int64_t id = Login();
    Place(id, 1);
    clock_.Advance(86400);
    EXPECT_EQ(Step(CountDownList(id)[1]), json({0, 0, 0, kFail})) << "as the clock stands, before anything is stored";
    Video(id);  // a failed order owes nothing more
    json failed = Cash(id, kLookDetail, 1);
    EXPECT_EQ(Step(failed["order"]), json({0, 0, 0, kFail}));
    EXPECT_EQ(Cash(id, kCashNext, 1)["result"], false);
    const int64_t cash = Record(id).cash;
    json again = Place(id, 1);
    EXPECT_EQ(again["result"], true);
    EXPECT_EQ(Step(again["order"]), json({0, 2, 86400, kCash}));
    EXPECT_EQ(Record(id).cash, cash);
    EXPECT_EQ(Orders(), 2) << "the same order, and the phone order";

    // Offer 4: 5000 gold, one video then an hour.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Place(id, 4)["currentGold"], 30'000 - 5000 * round);
        Video(id);
        EXPECT_EQ(Cash(id, kCashNext, 4)["order"]["id"], 1);
        clock_.Advance(3600);
        EXPECT_EQ(Cash(id, kCashNext, 4)["order"]["type"], kCashTrue);
    }
}

// Everything a hostile or stale client may send: a notice or a plain
// "result": false, and nothing changed.
TEST_P(CashoutTest, RefusalsChangeNothing) {
    rules_.newPlayerCountry = 1;  // pay types of its own
    const int64_t id = Login();
    Login("dev-B");
    rules_.newPlayerCashBase = 0;
    const int64_t poor = Login("dev-C");
    Place(id, 4);  // an open gold order
    const PlayerRecord before = Record(id);
    const int64_t orders = Orders();

    const std::string tenKb(10 * 1024, 'n');
    json pay = {{"userID", id},          {"cashId", 2},       {"payType", 1},      {"account", "0812"},
                {"payeeName", "Ana"},    {"payeePhone", "0812"}, {"payeeAccountType", ""}, {"payeeBankBranch", ""},
                {"checkDigit", ""},      {"payeeDocumentId", ""}};
    auto payWith = [&](json change) {
        json b = pay;
        b.update(change);
        return b;
    };
    struct Case {
        std::string path;
        json body;
        std::string answer;  // a notice, or the member and value the reply must hold
        std::string device = "dev-A";
    } cases[] = {
        {"//b/cash", CashBody(id, kPlace, 0, {{"account", "a"}}), "TIPS:invalid cashId"},
        {"//b/cash", CashBody(id, kLookDetail, 99), "TIPS:invalid cashId"},
        {"//b/cash", CashBody(id, kCashNext, -1), "TIPS:invalid cashId"},
        {"//b/cash", CashBody(id, 7, 1), "TIPS:invalid operateType"},
        {"//b/cash", {{"userID", id}, {"cashId", 1}}, "TIPS:invalid operateType"},
        {"//b/cash", CashBody(id, kPlace, 1, {{"account", " \t "}}), "TIPS:invalid account"},
        {"//b/cash", CashBody(id, kPlace, 1, {{"account", "a\x07" "b"}}), "TIPS:invalid account"},
        {"//b/cash", CashBody(id, kPlace, 1, {{"account", "a\xC2\x85" "b"}}), "TIPS:invalid account"},
        {"//b/cash", CashBody(id, kPlace, 1, {{"account", std::string(65, 'a')}}), "TIPS:invalid account"},
        {"//b/cash", CashBody(id, kPlace, 1, {{"account", std::string(300, 'a')}}), "TIPS:invalid account"},
        {"//b/cash", CashBody(id, kLookDetail, 1), "TIPS:no order of this offer"},
        {"//b/cash", CashBody(id, kCashNext, 2), "TIPS:no order of this offer"},
        {"//b/cash", CashBody(1, kPlace, 1, {{"account", "a"}}), "TIPS:unknown player", "dev-B"},
        {"//b/cash", CashBody(id, kPlace, 4, {{"account", "a"}}), R"({"result":false})"},  // open already
        {"//b/cash", CashBody(poor, kPlace, 1, {{"account", "a"}}), R"({"result":false})", "dev-C"},
        {"//b/cash", CashBody(id, kPhoneCash, 1), R"({"result":false})"},
        {"//b/abroad/payment", payWith({{"cashId", 9}}), "TIPS:invalid cashId"},
        {"//b/abroad/payment", payWith({{"payType", 3}}), "TIPS:invalid payType"},  // India's
        {"//b/abroad/payment", payWith({{"payType", 42}}), "TIPS:invalid payType"},
        {"//b/abroad/payment", payWith({{"payeeName", tenKb}}), "TIPS:invalid payeeName"},
        {"//b/abroad/payment", payWith({{"payeePhone", "08\n12"}}), "TIPS:invalid payeePhone"},
        {"//b/abroad/payment", payWith({{"cashId", 1}}), R"({"result":4,"tip":"offer not paid by pay type"})"},
        {"//b/abroad/payment", payWith({{"cashId", 4}}), R"({"result":4,"tip":"offer not paid by pay type"})"},
        {"//b/abroad/payment", payWith({{"payeeName", "  "}}), R"({"result":2,"tip":"payee name missing"})"},
        {"//b/abroad/payment", payWith({{"payType", 5}}), R"({"result":2,"tip":"bank branch missing"})"},
        {"//b/abroad/payment", payWith({{"userID", poor}}), R"({"result":3,"tip":"balance too low"})", "dev-C"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path + " " + k.body.dump().substr(0, 120));
        ServiceReply r = Raw(k.path, k.body.dump(), k.device);
        EXPECT_EQ(r.status, 200);
        if (k.answer.rfind("TIPS", 0) == 0) {
            EXPECT_EQ(r.body, k.answer);
            continue;
        }
        const json reply = json::parse(r.body, nullptr, false), expected = json::parse(k.answer);
        for (const auto& [member, value] : expected.items()) EXPECT_EQ(reply[member], value) << member;
        EXPECT_FALSE(reply.contains("order"));
        EXPECT_TRUE(reply.contains("sumCash") && reply.contains("currentGold"));
    }
    EXPECT_EQ(Record(id), before);
    EXPECT_EQ(Orders(), orders);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM order_payees").at(0).Int(0), 1);
}

// An automatic money offer of the player's country is paid out at once
// through one of its open pay types, with the inputs it asks for kept.
TEST_P(CashoutTest, APaymentPaysAnAutomaticOfferOutOnce) {
    rules_.newPlayerCountry = 1;  // Indonesia: whole rupiah, DANA, OVO, bank transfer
    rules_.newPlayerCashBase = 1000;
    const int64_t id = Login();
    const int64_t cost = rules_.LocalMoney(1, rules_.cashOffers[1].amountBase);
    json body = {{"userID", id},           {"cashId", 2},           {"payType", 5},  {"account", " 1234 5678 "},
                 {"payeeName", "Siti Rahma"}, {"payeePhone", "0812"}, {"payeeAccountType", "savings"},
                 {"payeeBankBranch", "Bandung"}, {"checkDigit", ""},  {"payeeDocumentId", ""}};
    json paid = Post("//b/abroad/payment", body);
    EXPECT_EQ(paid["result"], 1);
    EXPECT_FALSE(paid.contains("tip"));
    EXPECT_EQ(Minor(paid["sumCash"]), Record(id).cash);
    EXPECT_EQ(Record(id).cash, rules_.LocalMoney(1, 1000) - cost);
    EXPECT_EQ(Step(paid["order"]), json({2, 0, 0, kCashTrue}));  // the template's last step
    EXPECT_EQ(paid["order"]["st"], 0);
    // What the pay type asks for, trimmed; what it does not, not kept.
    SqlRows kept = Query("SELECT pay_type, account, payee_name, payee_account_type, payee_bank_branch FROM order_payees");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Int(0), 5);
    EXPECT_EQ(kept[0].Text(1), "1234 5678");
    EXPECT_EQ(kept[0].Text(2), "Siti Rahma");
    EXPECT_EQ(kept[0].Text(3), "");
    EXPECT_EQ(kept[0].Text(4), "Bandung");

    json twice = Post("//b/abroad/payment", body);
    EXPECT_EQ(twice["result"], 4);
    EXPECT_EQ(twice["tip"], "offer already paid out");
    EXPECT_EQ(Place(id, 2)["result"], false);
    EXPECT_EQ(Step(Cash(id, kLookDetail, 2)["order"]), json({2, 0, 0, kCashTrue}));
    // An open order of the offer: no payment beside it.
    Debug("/debug/order", {{"userID", id}, {"cashId", 3}});
    body["cashId"] = 3;
    EXPECT_EQ(Post("//b/abroad/payment", body)["tip"], "order already open");
}

// Each claim that pays counts as a watched video for every open order (the
// phone order's too): the level pass, the pass gift, a bubble, the spin
// prize and a box; the bubbles' extra and showing a box do not. The rules
// can switch it off.
TEST_P(CashoutTest, EachPaidClaimIsAVideoForEveryOpenOrder) {
    rules_.turntableScript = {1, 2, 3, 4, 5, 6};
    rules_.phone.ad = {100, 1, 1, 1};
    const int64_t id = Login();
    Place(id, 1);
    auto owe = [&](int ad) {
        Debug("/debug/order", {{"userID", id}, {"cashId", 1}, {"ad", ad}});
        Debug("/debug/order", {{"userID", id}, {"cashId", 0}, {"ad", ad}});
    };
    owe(100);
    Post("//init/template", {{"userID", id}, {"operateType", 3}, {"language", 0}});
    auto owed = [&] { return json{Cash(id, kLookDetail, 1)["order"]["ad"], Phone(id)["ad"]}; };
    auto takeBubbles = [&] {
        for (const auto& b : rules_.bubbles) Claim(id, 3, b.id);
        owe(50);
    };
    struct Case {
        const char* what;
        std::function<void()> before, claim;
        int counted;
    } cases[] = {
        {"level pass", nullptr, [&] { Video(id); }, 1},
        {"pass gift", nullptr, [&] { Claim(id, 2, 1); }, 1},
        {"a repeated gift", nullptr, [&] { Claim(id, 2, 1); }, 0},
        {"bubble", nullptr, [&] { Claim(id, 3, rules_.bubbles[0].id); }, 1},
        {"the same bubble", nullptr, [&] { Claim(id, 3, rules_.bubbles[0].id); }, 0},
        {"spin prize", [&] { Post("//b/turntable", {{"userID", id}}); }, [&] { Claim(id, 5); }, 1},
        {"box shown", nullptr, [&] { Claim(id, 7, 1); }, 0},
        {"box", nullptr, [&] { Claim(id, 6, 1); }, 1},
        {"bubbles' extra", takeBubbles, [&] { Claim(id, 4); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.before) k.before();
        json before = owed();
        k.claim();
        EXPECT_EQ(owed(), json({before[0].get<int>() - k.counted, before[1].get<int>() - k.counted}));
    }
    rules_.claimsCountAsVideos = false;
    json before = owed();
    Video(id);
    EXPECT_EQ(owed(), before);
}

// The phone prize from the first login: 0 (address and videos) -> 1 ->
// 2 (the queue; each round of videos a better place) -> 3 when the queue's
// time is up -> 2 again.
TEST_P(CashoutTest, ThePhoneOrderWalksItsStepsOnTheServerClock) {
    const int64_t id = Login();
    json order = Phone(id);
    EXPECT_EQ(Step(order), json({0, 2, 0, kPhone}));
    EXPECT_EQ(order["cashId"], 0);
    json address = {{"addr", " 12 Jalan Merdeka, Bandung "}, {"name", "Siti"}, {"phoneNum", "0812 345"}};
    auto next = [&](int step, json extra = json::object()) {
        return Post("//b/cash", CashBody(id, kPhoneNext, step, std::move(extra)));
    };
    json owes = next(0, address);
    EXPECT_EQ(owes["result"], false) << "videos owed";
    EXPECT_EQ(Step(owes["order"]), json({0, 2, 0, kPhone}));
    Video(id), Video(id);
    EXPECT_EQ(Notice("//b/cash", CashBody(id, kPhoneNext, 0, {{"addr", "x"}, {"name", "y"}})), "TIPS:invalid phoneNum");
    json first = next(0, address);
    EXPECT_EQ(first["result"], true);
    EXPECT_EQ(first["operateType"], kPhoneNext);
    EXPECT_EQ(Step(first["order"]), json({1, 3, 86400, kPhone}));
    int ranking = first["draw_phone_ranking"];
    EXPECT_LT(ranking, rules_.phone.rankingStart);
    SqlRows kept = Query("SELECT addr, name, phone FROM phone_addresses");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Text(0), "12 Jalan Merdeka, Bandung");
    EXPECT_EQ(Notice("//b/cash", CashBody(id, kPhoneNext, 0, address)), "TIPS:stale phone step")
        << "a double tap cannot skip a step";

    struct Walk {
        int videos;
        int64_t waitSeconds;
        int step;  // PhoneNext names it
        json after;
    } walk[] = {
        {3, 0, 1, {2, 3, 172800, kPhone}},
        {3, 100, 2, {2, 3, 172700, kPhone}},  // another round: the same countdown
    };
    for (const Walk& w : walk) {
        SCOPED_TRACE(w.after.dump());
        for (int v = 0; v < w.videos; ++v) Video(id);
        clock_.Advance(w.waitSeconds);
        json moved = next(w.step);
        EXPECT_EQ(moved["result"], true);
        EXPECT_EQ(Step(moved["order"]), w.after);
        EXPECT_LT(moved["draw_phone_ranking"].get<int>(), ranking);
        ranking = moved["draw_phone_ranking"];
    }
    clock_.Advance(172700);
    json late = Cash(id, kPhoneDetail, 0);
    EXPECT_EQ(Step(late["order"]), json({3, 2, 0, kPhone})) << "the queue's time ran out";
    EXPECT_EQ(late["draw_phone_ranking"], ranking);
    EXPECT_EQ(Notice("//b/cash", CashBody(id, kPhoneNext, 2)), "TIPS:stale phone step");
    EXPECT_EQ(next(3)["result"], false);
    Video(id), Video(id);
    EXPECT_EQ(Step(next(3)["order"]), json({2, 3, 172800, kPhone}));

    // The queue place never passes the first.
    rules_.phone.rankingFall = {5000};
    for (int v = 0; v < 3; ++v) Video(id);
    EXPECT_EQ(next(2)["draw_phone_ranking"], 1);
}

// Step 1 that runs out with videos owed fails; the next PhoneNext starts it
// again, with a fresh countdown. After the offer's last day every PhoneNext
// is refused, and the order is still shown.
TEST_P(CashoutTest, ALatePhoneStepFailsAndStartsAgainUntilTheOffersLastDay) {
    const int64_t id = Login();
    Debug("/debug/order", {{"userID", id}, {"cashId", 0}, {"step", 1}});
    clock_.Advance(86400);
    EXPECT_EQ(Step(Phone(id)), json({1, 0, 0, kPhoneFail}));
    Video(id);
    json again = Post("//b/cash", CashBody(id, kPhoneNext, 1));
    EXPECT_EQ(again["result"], true);
    EXPECT_EQ(Step(again["order"]), json({1, 3, 86400, kPhone}));

    clock_.Advance(int64_t{rules_.phoneDurationDays} * 86400);
    EXPECT_EQ(Notice("//b/cash", CashBody(id, kPhoneNext, 1)), "TIPS:the phone offer has ended");
    EXPECT_EQ(Phone(id)["type"], kPhoneFail);
}

// The address is what the form sends: each field trimmed, 1 to 128
// characters in any script, no control character.
TEST_P(CashoutTest, ThePhoneAddressIsCheckedAsTheFormChecksIt) {
    const int64_t id = Login();
    Video(id), Video(id);
    const std::string thai128 = [] {
        std::string s;
        for (int i = 0; i < 128; ++i) s += "\xE0\xB8\x81";  // ก
        return s;
    }();
    struct Case {
        const char* field;
        std::string value;
        bool taken;
    } cases[] = {
        {"addr", "", false},        {"name", "   ", false},         {"phoneNum", "08\t12", false},
        {"addr", thai128 + "x", false}, {"name", "a\xC2\x9F" "b", false}, {"addr", std::string(129, 'a'), false},
        {"addr", " " + thai128 + " ", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + std::to_string(k.value.size()));
        json body = CashBody(id, kPhoneNext, 0, {{"addr", "Jalan 1"}, {"name", "Siti"}, {"phoneNum", "0812"}});
        body[k.field] = k.value;
        std::string answer = Raw("//b/cash", body.dump()).body;
        if (k.taken) EXPECT_EQ(json::parse(answer)["order"]["id"], 1);
        else EXPECT_EQ(answer, "TIPS:invalid " + std::string(k.field));
    }
    EXPECT_EQ(Query("SELECT addr FROM phone_addresses").at(0).Text(0), thai128);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashoutTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server
