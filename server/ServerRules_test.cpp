/*
 * Tests how the server rules are read, starting from the default rules file. One test loads that
 * file through FromFile and checks the sizes and order of its lists. The others parse it with
 * Shipped, change or remove a part in memory and hand the result to FromJson, expecting either an
 * error that names the bad value or the documented defaults. Because they build on the shipped
 * values, an edit to the default file can fail tests here.
 */
#include "server/ServerRules.h"

#include <gtest/gtest.h>

#include <fstream>

namespace morvelith::server {
namespace {

// Parsed afresh on each call, so a caller may edit its copy without touching the next one. A
// missing or malformed file makes parse throw instead of giving an empty document.
nlohmann::json Shipped() {
    std::ifstream in(MORVELITH_SERVER_DEFAULT_RULES);
    return nlohmann::json::parse(in);
}

TEST(ServerRules, ShippedDefaultsHoldEveryCatalogue) {
    ServerRules r = ServerRules::FromFile(MORVELITH_SERVER_DEFAULT_RULES);
    ASSERT_EQ(r.countries.size(), 16u);
    // A country's id is also its index in the list, so the ids must run 0 to 15 without gaps.
    for (size_t i = 0; i < r.countries.size(); ++i) EXPECT_EQ(r.countries[i].id, static_cast<int>(i));
    EXPECT_EQ(r.turntable.size(), 6u);
    for (int shopId = 1; shopId <= 4; ++shopId) EXPECT_TRUE(r.shopPrices.count(shopId)) << shopId;
    // Money offers come first whatever order the file lists them in.
    bool seenGold = false;
    // seenGold stays set once a gold offer is met, so types 1, 1, 2 pass while 1, 2, 1 fail at the
    // third.
    for (const auto& o : r.cashOffers) {
        if (o.cashType == 2) seenGold = true;
        EXPECT_FALSE(seenGold && o.cashType == 1);
    }
    // Without a gold offer in the file the loop above would pass without proving the order.
    EXPECT_TRUE(seenGold);
    // One money offer walks all five steps; step 0 of each fails when late.
    EXPECT_EQ(r.cashOffers[0].ad.size(), 5u);
    for (const auto& o : r.cashOffers) EXPECT_TRUE(o.failWhenLate[0]);
    EXPECT_EQ(r.phone.ad.size(), 4u);
}

// Each case puts one value into an otherwise good document; `named` is text the error must
// contain. Indexes count from 0 in both the pointer and the message. The duplicate cases need the
// shipped lists: id 1 at index 1 only clashes because the entry before it has that id.
TEST(ServerRules, ABrokenValueIsNamedByItsPath) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* named;
    } cases[] = {
        {"/seed", -1, "seed"},
        {"/countries/1/rate", "fast", "countries[1].rate"},
        {"/countries/2/id", 5, "countries[2].id"},
        {"/gamePass/amounts/0", 0.25, "gamePass.amounts[0]"},
        {"/gamePass/amounts/1", "0.00", "gamePass.amounts"},
        {"/passGift/gold", nlohmann::json::array(), "passGift.gold"},
        {"/shop/1/shopId", 1, "shop[1].shopId"},
        {"/cashOffers/0/steps/time", {1, 2, 3}, "cashOffers[0].steps"},
        {"/turntable/5", nullptr, "turntable[5]"},
        {"/newPlayer/country", 16, "newPlayer.country"},
        {"/bubbles/0/type", 3, "bubbles[0].type"},
        {"/limits/passCooldownSeconds", "soon", "limits.passCooldownSeconds"},
        {"/limits/minLevelSeconds", -1, "limits.minLevelSeconds"},
        {"/limits/dailyMoney", 20, "limits.dailyMoney"},
        {"/limits/newPlayersPerAddress/burst", nullptr, "limits.newPlayersPerAddress.burst"},
        {"/limits/dailymoney", "1.00", "limits: unknown member dailymoney"},
        {"/domestic/envelopeAmounts/1", "0.00", "domestic.envelopeAmounts"},
        {"/domestic/withdrawalTiers/0", 99.5, "domestic.withdrawalTiers[0]"},
        {"/domestic/goldCash/gold", 0, "domestic.goldCash.gold"},
        {"/domestic/goldLists/1", nlohmann::json::array(), "domestic.goldLists[1]"},
        {"/domestic/bubbleGold", nlohmann::json::array(), "domestic.bubbleGold"},
        {"/domestic/bubbleseconds", 5, "domestic: unknown member bubbleseconds"},
        {"/report/intervalTime", 0, "report.intervalTime"},
        {"/report/poolSize", 10001, "report.poolSize"},
        {"/report/events", {{{"name", "A"}, {"id", 1}}, {{"name", "A"}, {"off", 1}}}, "report.events[1].name: listed twice"},
        {"/report/events", {{{"name", "A"}, {"off", 2}}}, "report.events[0].off"},
        {"/report/keepdays", 30, "report: unknown member keepdays"},
        // The game loads an icon as a resource path.
        {"/turntable/0/icon", "../../x", "turntable[0].icon"},
        {"/turntable/1/icon", "a b", "turntable[1].icon"},
        {"/turntable/2/icon", "", "turntable[2].icon"},
        {"/turntableScript", {7}, "turntableScript[0]"},
        {"/turntableExtras/1/id", 1, "turntableExtras[1].id: ids must ascend"},
        {"/bubbles/1/id", 1, "bubbles[1].id: listed twice"},
        {"/bubbles", nlohmann::json::array(), "bubbles"},
        {"/cashOffers/0/steps/failSteps", {5}, "cashOffers[0].steps.failSteps[0]"},
        {"/cashOffers/3/steps/ad/0", 0, "cashOffers[3].steps: step 0 needs videos or a countdown"},
        {"/cashOffers/0/steps", {{"ad", {1, 1, 1, 1, 1, 1}}, {"time", {1, 1, 1, 1, 1, 1}}}, "at most five steps"},
        {"/phone", {{"level", 5}, {"ad", {1, 2, 3}}, {"time", {1, 2, 3}}}, "phone: ad and time need four steps"},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = Shipped();
        // Writing through a JSON pointer creates a member that is not there, which is how
        // misspelled names such as "dailymoney" get in beside the right ones.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            ServerRules::FromJson(doc);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const RulesError& e) {
            // A substring match, so a case may name just the end or the start of the path.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    nlohmann::json doc = Shipped();
    doc.erase("login");
    EXPECT_THROW(ServerRules::FromJson(doc), RulesError);
    doc = Shipped();
    // A weight of 0 or less merely takes one area out of the draw, so all of them must go before
    // the table is refused.
    for (auto& area : doc["turntable"]) area["weight"] = -1;
    EXPECT_THROW(ServerRules::FromJson(doc), RulesError) << "no area could be drawn";
}

// A rules file written before the limits gets their defaults; one that
// names them gets what it names, null for no cap.
TEST(ServerRules, LimitsAreReadWithTheirDefaults) {
    nlohmann::json doc = Shipped();
    doc.erase("limits");
    LimitRules none = ServerRules::FromJson(doc).limits;
    EXPECT_TRUE(none.passCooldownFromDocument);
    EXPECT_EQ(none.minLevelMs, LimitRules{}.minLevelMs);
    EXPECT_EQ(none.dailyMoneyBase, LimitRules{}.dailyMoneyBase);
    // Replaces the whole section: 30 seconds become 30'000 ms, null becomes kNoCap (-1), and the
    // burst, not named here, stays at its default.
    doc["limits"] = {{"passCooldownSeconds", 30}, {"dailyMoney", nullptr}, {"dailyGold", 7}};
    LimitRules some = ServerRules::FromJson(doc).limits;
    // Naming the cooldown also clears the flag, so the configured 30 seconds are not replaced by
    // the document's interval.
    EXPECT_FALSE(some.passCooldownFromDocument);
    EXPECT_EQ(some.passCooldownMs, 30'000);
    EXPECT_EQ(some.dailyMoneyBase, LimitRules::kNoCap);
    EXPECT_EQ(some.dailyGold, 7);
    EXPECT_EQ(some.newPlayerBurst, LimitRules{}.newPlayerBurst);

    doc.erase("report");
    ReportRules report = ServerRules::FromJson(doc).report;
    EXPECT_EQ(report.intervalTime, 30);
    EXPECT_EQ(report.keepDays, 90);
    EXPECT_TRUE(report.events.empty());
}

// A data folder keeps the rules file of its first start: one without the
// domestic section plays as the shipped one does.
TEST(ServerRules, DomesticRulesWithoutTheirSectionAreTheShippedOnes) {
    nlohmann::json doc = Shipped();
    const DomesticRules shipped = ServerRules::FromJson(doc).domestic;
    doc.erase("domestic");
    const DomesticRules none = ServerRules::FromJson(doc).domestic;
    // Compares every member, so a domestic value changed in the shipped file but not in the
    // struct's defaults, or the other way round, fails here.
    EXPECT_EQ(none, shipped);
    doc["domestic"] = {{"envelopeSeconds", 0}, {"goldCash", {{"gold", 10}, {"cashNum", 1}}}};
    const DomesticRules some = ServerRules::FromJson(doc).domestic;
    // Zero is a real setting here and must not be taken for an absent one.
    EXPECT_EQ(some.envelopeMs, 0);
    EXPECT_EQ(some.goldCashGold, 10);
    EXPECT_EQ(some.bubbleGold, shipped.bubbleGold);
}

}  // namespace
}  // namespace morvelith::server
