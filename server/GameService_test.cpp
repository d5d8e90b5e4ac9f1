/*
 * Drives GameService through the fixture's helpers and checks replies, notices and stored records.
 * Post returns the parsed reply, while Raw returns the whole ServiceReply and so also serves for
 * notices and status codes; both act for device "dev-A" unless told otherwise. Tests change rules_
 * and advance clock_ to reach limits without waiting. The literal ids 1, 2, 3 rely on each test
 * starting with an empty store that numbers players in order of creation.
 */
#include "server/GameService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "server/tests/support/ServiceTest.h"

namespace morvelith::server {
namespace {

using nlohmann::json;

// The protocol rules, on both store engines, without HTTP around them.
class GameServiceTest : public testing::ServiceTest {};

// The ids do the counting here: a request that wrongly made a second player for a known device
// would shift the number that the next new device gets.
TEST_P(GameServiceTest, LoginCreatesOnePlayerPerDeviceWithEveryMember) {
    json r = Post("/login/v2", {{"userID", 0}, {"device", "android"}, {"Android_id", ""}, {"language", 0}});
    EXPECT_EQ(r["id"], 1);
    for (const char* member : {"id", "hasRedPacket", "sumCash", "surplusTurntableNum", "surplusBubbleCount", "cashLimit",
                               "currentGold", "goldList", "bMaxTurntableNum", "phoneDuration", "countDownList",
                               "turntableExtraList", "time", "updateTime", "language"})
        EXPECT_TRUE(r.contains(member)) << member;
    // Three lists travel as JSON text inside strings.
    EXPECT_EQ(json::parse(r["goldList"].get<std::string>()), json(rules_.goldList));
    // The phone prize's order, at its step 0, from the first login on.
    EXPECT_EQ(json::parse(r["countDownList"].get<std::string>()),
              json::parse(R"([{"cashId":0,"id":0,"ad":2,"st":0,"surplus":0,"type":1}])"));
    json extras = json::parse(r["turntableExtraList"].get<std::string>());
    ASSERT_EQ(extras.size(), rules_.turntableExtras.size());
    EXPECT_EQ(extras[0]["state"], 0);
    EXPECT_NEAR(r["time"].get<double>(), static_cast<double>(clock_.NowMs()), 5000.0);

    EXPECT_EQ(Login(), 1);
    EXPECT_EQ(Login("dev-B"), 2);
    EXPECT_EQ(Post("/login/v2", {{"userID", 1}})["id"], 1);
    // If userID 0 had made a new player here, dev-C on the next line would get 4 instead of 3.
    EXPECT_EQ(Post("//b/game/pass", {{"userID", 0}}, "dev-B").size(), 1u);  // found by device, not created again
    EXPECT_EQ(Login("dev-C"), 3);
}

// An app whose server made its store anew keeps an id the server no longer
// knows, or one it has issued to another device since: the catalogue and the
// login name the device's own player, so the app logs in again; every other
// request still needs the id of the device's player.
TEST_P(GameServiceTest, TheLoginAndTheCatalogueNameTheDevicesOwnPlayerWhateverIdTheAppKept) {
    // The catalogue comes before any login here and makes the device's player itself: the kept id
    // 7 is ignored and the answer names player 1. The login that follows finds that same player.
    EXPECT_EQ(Post("//init/template", {{"userID", 7}, {"operateType", 4}, {"language", 0}})["userId"], 1);
    EXPECT_EQ(Post("/login/v2", {{"userID", 7}})["id"], 1);
    EXPECT_EQ(Post("/login/v2", {{"userID", 1}}, "dev-B")["id"], 2) << "never another device's player";
    EXPECT_EQ(Post("//init/template", {{"userID", 1}, {"operateType", 4}, {"language", 0}}, "dev-B")["userId"], 2);
    // Two different mistakes get the same text: id 1 exists but belongs to dev-A, and id 7 was
    // never issued.
    EXPECT_EQ(Raw("//b/game/pass", R"({"userID":1})", "dev-B").body, "TIPS:unknown player");
    EXPECT_EQ(Raw("//b/game/pass", R"({"userID":7})").body, "TIPS:unknown player");
    // Player 1 still belongs to dev-A although dev-B sent that id three times.
    EXPECT_EQ(Record(1).deviceKey, GameService::DeviceKey("dev-A"));
}

// Nobody claims for another player, and nothing malformed changes state.
TEST_P(GameServiceTest, RefusedRequestsAnswerANoticeAndChangeNothing) {
    // The player is first given a pending offer and a paid gift, so the record compared at the end
    // holds values that a wrongly accepted request could alter.
    int64_t a = Login("dev-A");
    Login("dev-B");
    Post("//b/game/pass", {{"userID", a}});
    Post("//b/receive/reward", {{"userID", a}, {"id", 3}, {"operateType", 2}});
    PlayerRecord before = Record(a);
    ASSERT_GT(before.pendingPass, 0);

    // 300 characters, past the 256 that a plain text member may have.
    std::string longText(300, 'x');
    // Each row names the request and the notice it must meet. The device column tells a header
    // that is absent (nullopt) from one that is present but empty; both count as missing. The
    // userID rows cover wrong type, sign, fraction and overflow: 18446744073709551615 is 2^64 - 1,
    // beyond what int64_t holds. For operateType, 0 and 8 lie just outside the accepted range,
    // since a 7 gets as far as the box rule.
    struct Case {
        std::string path;
        std::string body;
        std::optional<std::string> device;
        std::string notice;
    } cases[] = {
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":1})", "dev-B", "unknown player"},
        {"//b/receive/reward", R"({"userID":99,"id":0,"operateType":1})", "dev-A", "unknown player"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":1})", std::nullopt, "missing device id"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":1})", "", "missing device id"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":1})", std::string(129, 'd'), "device id too long"},
        {"//b/receive/reward", R"({"userID":1,"id":0})", "dev-A", "invalid operateType"},
        {"//b/receive/reward", "[1]", "dev-A", "invalid request body"},
        {"//b/receive/reward", "not json", "dev-A", "invalid request body"},
        {"//b/receive/reward", "", "dev-A", "invalid request body"},
        {"//b/receive/reward", R"({"userID":"1","id":0,"operateType":1})", "dev-A", "invalid userID"},
        {"//b/receive/reward", R"({"userID":-1,"id":0,"operateType":1})", "dev-A", "invalid userID"},
        {"//b/receive/reward", R"({"userID":1.5,"id":0,"operateType":1})", "dev-A", "invalid userID"},
        {"//b/receive/reward", R"({"userID":18446744073709551615})", "dev-A", "invalid userID"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":0})", "dev-A", "invalid operateType"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":8})", "dev-A", "invalid operateType"},
        {"//b/receive/reward", R"({"userID":1,"id":0,"operateType":"1"})", "dev-A", "invalid operateType"},
        {"//b/receive/reward", R"({"userID":1,"id":-1,"operateType":2})", "dev-A", "invalid id"},
        {"//b/receive/reward", R"({"userID":1,"id":1000000000,"operateType":2})", "dev-A", "invalid id"},
        {"//b/receive/reward", R"({"userID":1,"id":1,"operateType":7})", "dev-A", "box not reached yet"},
        {"//b/shop", R"({"userID":1,"shopId":5})", "dev-A", "invalid shopId"},
        {"//b/shop", R"({"userID":1,"shopId":true})", "dev-A", "invalid shopId"},
        {"//b/game/pass", R"({"userID":1})", "dev-B", "unknown player"},
        {"/login/v2", R"({"userID":0,"IMEI":")" + longText + R"("})", "dev-A", "invalid IMEI"},
        {"/login/v2", R"({"userID":0,"language":"en"})", "dev-A", "invalid language"},
        {"/login/v2", R"({"userID":0,"device":7})", "dev-A", "invalid device"},
        {"//init/template", R"({"userID":1,"operateType":5,"language":0})", "dev-A", "invalid operateType"},
    };
    for (const auto& c : cases) {
        ServiceReply r = Raw(c.path, c.body, c.device);
        // A notice is an ordinary 200 reply; only the "TIPS:" prefix of the body marks it.
        EXPECT_EQ(r.status, 200) << c.body;
        EXPECT_EQ(r.body, "TIPS:" + c.notice) << c.path << " " << c.body;
    }
    EXPECT_EQ(Record(a), before);
    EXPECT_EQ(Login("dev-C"), 3);  // no refused request created a player
    // 128 characters is the longest device id accepted; the row with 129 was refused.
    EXPECT_EQ(Login(std::string(128, 'd')), 4);
}

// A client that claims as fast as it can and says it passed a million
// levels: the loop game pass, money claim, gift claim takes the daily caps
// exactly, then meets notices, never an offer that is not paid.
TEST_P(GameServiceTest, AFarmingLoopTakesTheDailyCapsAndNoMore) {
    rules_.limits.dailyMoneyBase = 100;  // 1.00
    rules_.limits.dailyGold = 500;
    int64_t id = Login();
    int64_t money = 0, gold = 0;
    // A set folds the repeated notices of the 40 rounds together, and the final comparison fails
    // if a third text ever appears or if one of the two caps was never met.
    std::set<std::string> notices;
    for (int i = 0; i < 40; ++i) {
        ServiceReply pass = Raw("//b/game/pass", json({{"userID", id}}).dump());
        if (pass.body.rfind("TIPS", 0) == 0) notices.insert(pass.body);
        else money += Minor(Claim(id, 1)["bonusNum"]);
        // Runs in the rounds refused by the cap too: with no offer pending, the claim answers an
        // amount of 0 rather than a notice.
        EXPECT_EQ(Minor(Claim(id, 1)["bonusNum"]), 0) << "a claim paid is not paid again";
        // The claimed level stays at 1000000, far above the gifts paid, so the daily gold cap is
        // what ends the payments, not a lack of passed levels.
        ServiceReply gift = Raw("//b/receive/reward", json({{"userID", id}, {"id", 1000000}, {"operateType", 2}}).dump());
        if (gift.body.rfind("TIPS", 0) == 0) notices.insert(gift.body);
        else gold += json::parse(gift.body)["bonusNum"].get<int64_t>();
    }
    EXPECT_EQ(money, 100);
    EXPECT_EQ(gold, 500);
    EXPECT_EQ(notices, (std::set<std::string>{"TIPS:daily money limit reached", "TIPS:daily gold limit reached"}));
    EXPECT_EQ(Record(id).cash, 100);
    EXPECT_EQ(Record(id).gold, 500);
    // The next server day (UTC) starts afresh.
    clock_.Advance(24 * 3600);
    // Both caps have to open again, so money and gold are each tried once after the day has
    // passed.
    EXPECT_GT(Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]), 0);
    EXPECT_GT(Claim(id, 2, 1000000)["bonusNum"].get<int64_t>(), 0);
}

// Follows one player along a time line: login at 0 s, a new offer at 10 s, the first gift at 30 s
// and the remaining gifts at 3630 s. Advance takes seconds while the limits are in milliseconds,
// so the cooldown of 10'000 is Advance(10).
TEST_P(GameServiceTest, OffersComeOncePerCooldownAndGiftsAtThePlayersPace) {
    rules_.limits.passCooldownMs = 10'000;
    rules_.limits.minLevelMs = 30'000;
    rules_.limits.maxLevel = 3;
    int64_t id = Login();
    int64_t first = Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]);
    EXPECT_EQ(Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]), first) << "unclaimed: offered again";
    Claim(id, 1);
    // The cooldown shows only now: while the first offer was unclaimed, a repeated pass returned
    // that offer instead of a notice.
    EXPECT_EQ(Raw("//b/game/pass", R"({"userID":1})").body, "TIPS:no new level reward yet, try again later");
    json again = Claim(id, 1);  // a repeated claim: the unchanged answer, no notice
    EXPECT_EQ(Minor(again["bonusNum"]), 0);
    EXPECT_EQ(Minor(again["sumCash"]), first);
    clock_.Advance(10);
    EXPECT_GT(Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]), 0);

    // One passed level per 30 s since the first contact, never beyond level 3.
    const std::string ahead = "TIPS:level gift not reached yet";
    const std::string claim5 = R"({"userID":1,"id":5,"operateType":2})";
    // At 10 s no full 30 s has gone by, so even the gift for level 1 is ahead of the pace.
    EXPECT_EQ(Raw("//b/receive/reward", R"({"userID":1,"id":1,"operateType":2})").body, ahead);
    clock_.Advance(20);
    // At 30 s the pace allows one gift. The client claims level 5 and gets that one; its next
    // claim is refused.
    EXPECT_GT(Claim(id, 2, 5)["bonusNum"].get<int64_t>(), 0);
    EXPECT_EQ(Raw("//b/receive/reward", claim5).body, ahead);
    // Level 1 does not exceed the one gift already paid, so nothing is owed and the reply is a
    // plain 0. A notice comes only when the claimed level is above the gifts paid but ahead of the
    // pace.
    EXPECT_EQ(Claim(id, 2, 1)["bonusNum"], 0) << "a gift paid: the unchanged answer";
    clock_.Advance(3600);
    // 3630 s would allow 121 levels at 30 s each, but maxLevel holds the total at 3, so exactly
    // two more gifts are paid before the next refusal.
    EXPECT_GT(Claim(id, 2, 5)["bonusNum"].get<int64_t>(), 0);
    EXPECT_GT(Claim(id, 2, 5)["bonusNum"].get<int64_t>(), 0);
    EXPECT_EQ(Raw("//b/receive/reward", claim5).body, ahead);
    EXPECT_EQ(Record(id).giftsPaid, 3);
}

// A burst of 3 and 3600 an hour mean three new players at once and then one more per second.
TEST_P(GameServiceTest, AnAddressMakesNewPlayersAtItsBucketsRate) {
    rules_.limits.newPlayerBurst = 3;
    rules_.limits.newPlayersPerHour = 3600;
    // The gate receives its limits when a service is constructed, so the changed burst and rate
    // need a new service; changing rules_ alone would not reach it.
    service_ = std::make_unique<GameService>(*store_, rules_, clock_);
    auto login = [&](const std::string& device, const std::string& address) {
        ServiceReply r = Raw("/login/v2", R"({"userID":0})", device, address);
        // Returns either the notice or the id as text, so one comparison covers both outcomes;
        // dump() of a number has no quotes.
        return r.body.rfind("TIPS", 0) == 0 ? r.body : json::parse(r.body)["id"].dump();
    };
    const std::string refused = "TIPS:too many new players from this address, try again later";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(login("d" + std::to_string(i), "10.0.0.1"), std::to_string(i));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(login("x" + std::to_string(i), "10.0.0.1"), refused);
    // The bucket is empty at this point, which shows that a known device's login does not draw on
    // it.
    EXPECT_EQ(login("d2", "10.0.0.1"), "2") << "a device's own player is no new player";
    EXPECT_EQ(login("d4", "10.0.0.2"), "4") << "no player was made for the refused ones";
    // An IPv6 subscriber's /64 is one address.
    for (int i = 5; i <= 7; ++i) EXPECT_EQ(login("d" + std::to_string(i), "2001:db8::" + std::to_string(i)), std::to_string(i));
    // Devices 5 to 7 used up the burst of their shared /64, so a further address in it is refused,
    // while the next line's address lies in another /64 and has a bucket of its own.
    EXPECT_EQ(login("d8", "2001:db8::ff"), refused);
    EXPECT_EQ(login("d8", "2001:db8:0:1::1"), "8");
    clock_.Advance(1);
    // One second refills one place: d9 takes it and d10 finds the bucket empty again.
    EXPECT_EQ(login("d9", "10.0.0.1"), "9");
    EXPECT_EQ(login("d10", "10.0.0.1"), refused);
}

// Walks an offer through its whole life: made by a pass, repeated while unclaimed, paid by the
// first claim, worth 0 to a second claim, and replaced by a new offer at the next pass.
TEST_P(GameServiceTest, ALevelPassIsOfferedOnceAndPaidOnce) {
    int64_t id = Login();
    json offer = Post("//b/game/pass", {{"userID", id}});
    ASSERT_EQ(offer.size(), 1u);
    int64_t first = Minor(offer["unclaimedRed"]);
    // The offer must be one of the rule's base amounts as it stands, since the default country
    // needs no conversion.
    EXPECT_NE(std::find(rules_.passAmountsBase.begin(), rules_.passAmountsBase.end(), first),
              rules_.passAmountsBase.end());
    EXPECT_EQ(Minor(Post("/b/game/pass", {{"userID", id}})["unclaimedRed"]), first);  // still the same offer

    json paid = Claim(id, 1);
    EXPECT_EQ(Minor(paid["sumCash"]), first);
    EXPECT_EQ(Minor(paid["bonusNum"]), first);
    EXPECT_EQ(paid["operateType"], 1);
    EXPECT_TRUE(paid.contains("currentGold"));
    EXPECT_FALSE(paid.contains("model"));  // a bubble model would replace the client's

    json again = Claim(id, 1);
    EXPECT_EQ(Minor(again["sumCash"]), first);
    EXPECT_EQ(Minor(again["bonusNum"]), 0);

    int64_t second = Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]);
    // Holds whether the second amount equals the first or not: the test compares the sum, not the
    // single offers.
    EXPECT_EQ(Minor(Claim(id, 1)["sumCash"]), first + second);
    EXPECT_EQ(Login(), id);
    // The login reply has to show the same balance as the claim, so the money is in the stored
    // record and not just in the claim's answer.
    EXPECT_EQ(Minor(Post("/login/v2", {{"userID", id}})["sumCash"]), first + second);
}

// The id of a gift claim is the number of passed levels, and each claim pays one gift until the
// gifts paid reach that number. With id 2 the first two claims pay and the third returns 0; id 1
// is then below the count and changes nothing, and id 3 pays the third gift.
TEST_P(GameServiceTest, APassGiftIsPaidOncePerPassedLevel) {
    int64_t id = Login();
    EXPECT_EQ(Claim(id, 2, 0)["currentGold"], 0);  // no level passed yet
    int64_t g1 = Claim(id, 2, 2)["bonusNum"].get<int64_t>();
    json second = Claim(id, 2, 2);  // the second passed level's gift is still pending
    int64_t g2 = second["bonusNum"].get<int64_t>();
    EXPECT_GT(g1, 0);
    EXPECT_GT(g2, 0);
    EXPECT_EQ(second["currentGold"], g1 + g2);
    json none = Claim(id, 2, 2);
    EXPECT_EQ(none["currentGold"], g1 + g2);
    EXPECT_EQ(none["bonusNum"], 0);
    EXPECT_EQ(Claim(id, 2, 1)["currentGold"], g1 + g2);
    EXPECT_GT(Claim(id, 2, 3)["currentGold"], g1 + g2);
    EXPECT_EQ(Record(id).giftsPaid, 3);
}

TEST_P(GameServiceTest, TheShopSellsOnlyForEnoughGold) {
    int64_t id = Login();
    int64_t price = rules_.shopPrices.at(1);
    json refused = Post("//b/shop", {{"userID", id}, {"shopId", 1}});
    // Too little gold is answered with a normal reply whose result is false, not with a notice.
    // The whole object is compared, so an extra member would fail as well.
    EXPECT_EQ(refused, json({{"currentGold", 0}, {"sumCash", 0.0}, {"result", false}}));
    int64_t gold = 0;
    // Each round claims one more level and so collects one more gift, stopping at the first total
    // that covers the price; the purchase must then leave exactly the remainder.
    for (int level = 1; gold < price; ++level) gold = Claim(id, 2, level)["currentGold"].get<int64_t>();
    json bought = Post("//b/shop", {{"userID", id}, {"shopId", 1}});
    EXPECT_EQ(bought["result"], true);
    EXPECT_EQ(bought["currentGold"], gold - price);
    EXPECT_EQ(Record(id).gold, gold - price);
}

TEST_P(GameServiceTest, CataloguesCarryThePagesOfTheirModel) {
    int64_t id = Login();
    json countries = Post("//init/template", {{"userID", id}, {"operateType", 4}, {"language", 0}});
    EXPECT_EQ(countries["operateType"], 4);
    EXPECT_EQ(countries["userId"], id);
    // ASSERT rather than EXPECT, so that a page of the wrong length ends the test before the loop
    // indexes into it.
    ASSERT_EQ(countries["countryPage"].size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const json& c = countries["countryPage"][i];
        EXPECT_EQ(c["id"], i);
        EXPECT_TRUE(c["parities"] == 0 || c["parities"] == 1);
        EXPECT_FALSE(c["countryCode"].get<std::string>().empty());
        EXPECT_FALSE(c["currencySymbol"].get<std::string>().empty());
    }
    EXPECT_TRUE(countries["payTypePage"].is_array());  // none for the default country
    EXPECT_FALSE(countries.contains("cashPage"));      // a page present replaces the client's

    json cash = Post("//init/template", {{"userID", id}, {"operateType", 1}, {"language", 0}});
    ASSERT_EQ(cash["cashPage"].size(), rules_.cashOffers.size());
    ASSERT_EQ(cash["BCashLoopTemplate"].size(), rules_.cashOffers.size());
    // Starting at 1 and never allowed to fall, lastType proves the order of the offers, and its
    // final value of 2 proves that the second type occurs at all.
    int lastType = 1;
    for (size_t i = 0; i < cash["cashPage"].size(); ++i) {
        const json& offer = cash["cashPage"][i];
        EXPECT_EQ(offer["cashId"], i + 1);
        EXPECT_EQ(cash["BCashLoopTemplate"][i]["cashId"], i + 1);
        // The two lists of an entry must have equal length, whatever that length is.
        EXPECT_EQ(cash["BCashLoopTemplate"][i]["ad"].size(), cash["BCashLoopTemplate"][i]["time"].size());
        EXPECT_GE(offer["cashType"].get<int>(), lastType);  // money offers first
        lastType = offer["cashType"];
    }
    EXPECT_EQ(lastType, 2);
    EXPECT_EQ(cash["turntablePage"].size(), 6u);
    EXPECT_TRUE(cash["BPhoneTemplate"].contains("level"));
    EXPECT_EQ(cash["bubblePage"].size(), rules_.bubbles.size());
    EXPECT_FALSE(cash.contains("countryPage"));

    json bubbles = Post("//init/template", {{"userID", id}, {"operateType", 3}, {"language", 0}});
    // An exact count rather than a check for single pages, so any additional page in this reply
    // fails the test.
    EXPECT_EQ(bubbles.size(), 4u);  // operateType, surplusTurntableNum, userId, bubblePage
    EXPECT_EQ(bubbles["bubblePage"].size(), rules_.bubbles.size());
}

// A country without decimals gets whole amounts, in its own currency.
TEST_P(GameServiceTest, AWholeUnitCountryIsPaidInWholeUnits) {
    // Set before the login, because the country is given to a player at creation.
    rules_.newPlayerCountry = 1;  // ID: parity 1
    ASSERT_EQ(rules_.countries[1].parities, 1);
    int64_t id = Login();
    EXPECT_EQ(Post("/login/v2", {{"userID", id}})["language"], 1);
    json countries = Post("//init/template", {{"userID", id}, {"operateType", 4}, {"language", 0}});
    ASSERT_FALSE(countries["payTypePage"].empty());
    // The request says language 0, yet the pay types are those of country 1: the player's stored
    // country decides.
    for (const auto& p : countries["payTypePage"]) EXPECT_EQ(p["countryId"], 1);
    int64_t offer = Minor(Post("//b/game/pass", {{"userID", id}})["unclaimedRed"]);
    // Minor units are hundredths, so a whole amount is a multiple of 100, and the lower bound of
    // 100 * 1000 stands for 1000 whole units.
    EXPECT_EQ(offer % 100, 0);
    EXPECT_GE(offer, 100 * 1000);  // cents of a dollar become thousands of rupiah
    json paid = Claim(id, 1);
    EXPECT_EQ(paid["sumCash"].get<double>(), std::floor(paid["sumCash"].get<double>()));
}

TEST_P(GameServiceTest, UnknownPathsAreNotFound) {
    EXPECT_EQ(Raw("/nope", "{}").status, 404);
    // A known path with something added is not matched by its beginning.
    EXPECT_EQ(Raw("/b/game/pass/x", "{}").status, 404);
}

// The install referrer (posted to "/", it has no path) is kept for the
// player and answered with an empty body: the client expects no reply.
TEST_P(GameServiceTest, TheInstallReferrerIsKeptAndAnsweredWithNothing) {
    int64_t id = Login();
    // Reads the store directly, since no reply carries the referrer back; the result is empty when
    // none is kept.
    auto Referrer = [&](int64_t player) {
        std::optional<std::string> kept;
        store_->Transact([&](StoreSession& s) { kept = s.FindInstallReferrer(player); });
        return kept;
    };
    for (const char* path : {"/", "//"}) {
        ServiceReply r = Raw(path, json({{"userID", id}, {"InstallReferrer", "utm_source=ads&utm_campaign=7"}}).dump());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(r.logResult, "ok, referrer 29 bytes");
        EXPECT_EQ(r.playerId, id);
    }
    EXPECT_EQ(Referrer(id), "utm_source=ads&utm_campaign=7");

    // A longer one is kept cut to 2048 bytes, never inside a character.
    std::string longText = "utm_source=x&" + std::string(2034, 'a') + "\xC3\xA9tail";
    // The prefix has 13 bytes and the a's 2034, so the two-byte character fills bytes 2048 and
    // 2049. A cut at 2048 would split it, so 2047 bytes are kept of 13 + 2034 + 2 + 4 = 2053.
    ServiceReply cut = Raw("/", json({{"userID", id}, {"InstallReferrer", longText}}).dump());
    EXPECT_EQ(cut.body, "");
    EXPECT_EQ(cut.logResult, "ok, referrer 2047 bytes (cut from 2053)");
    EXPECT_EQ(Referrer(id), longText.substr(0, 2047));
    // The login takes any referrer too (it does not keep it).
    EXPECT_EQ(Post("/login/v2", {{"userID", id}, {"InstallReferrer", longText}})["id"], id);

    const std::string nul = R"({"userID":1,"InstallReferrer":"a\u0000b"})";
    // Missing, of the wrong type, or holding a NUL character: all three get the same notice.
    for (const std::string& body : {std::string(R"({"userID":1})"), std::string(R"({"userID":1,"InstallReferrer":7})"), nul}) {
        ServiceReply r = Raw("/", body);
        EXPECT_EQ(r.body, "TIPS:invalid InstallReferrer") << body;
    }
    EXPECT_EQ(Raw("/", R"({"userID":1,"InstallReferrer":"x"})", "dev-B").body, "TIPS:unknown player");
    EXPECT_EQ(Referrer(id), longText.substr(0, 2047)) << "refused requests change nothing";
}

// Equal offers on two separate stores mean that the amounts depend on the seed, the device and the
// player's progress, not on the store or on earlier calls in the process.
TEST_P(GameServiceTest, TheSameSeedGivesTheSameAmountsOnAnotherStore) {
    auto amounts = [&](GameService& service) {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) {
            ServiceRequest r;
            r.deviceUdid = "dev-seed";
            r.path = "//b/game/pass";
            r.body = R"({"userID":0})";
            out.push_back(service.HandlePost(r).body);
            r.path = "//b/receive/reward";
            r.body = R"({"userID":0,"id":0,"operateType":1})";
            // Without this claim the next pass would repeat the pending offer, and the six bodies
            // would hold a single amount.
            service.HandlePost(r);
        }
        return out;
    };
    testing::TempDir other;
    // This store is SQLite in both runs, so the PostgreSQL run also compares the two engines with
    // each other. The folder is declared first and is therefore removed only after the store is
    // closed.
    auto otherStore = Store::Open((other.Path() / "other.sqlite").string());
    GameService otherService(*otherStore, rules_, clock_);
    EXPECT_EQ(amounts(*service_), amounts(otherService));
}

TEST_P(GameServiceTest, AClaimBeyondTheBalanceLimitIsRefused) {
    int64_t id = Login();
    PlayerRecord p = Record(id);
    // Leaves room for a single unit below INT32_MAX, so the gift does not fit. It is refused
    // whole, not cut to the room left, and the record stays equal to the one saved.
    p.gold = INT32_MAX - 1;
    store_->Transact([&](StoreSession& s) { s.SavePlayer(p); });
    EXPECT_EQ(Raw("//b/receive/reward", R"({"userID":1,"id":5,"operateType":2})").body, "TIPS:balance limit reached");
    EXPECT_EQ(Record(id), p);
}

// Runs every test above once per engine; the lambda uses the engine's name as the suffix, so a
// failure shows which store it came from.
INSTANTIATE_TEST_SUITE_P(Engines, GameServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace morvelith::server
