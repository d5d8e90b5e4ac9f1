// The game and its server speak one protocol: every request class of the
// game, serialised by the game's own code, passes the server's check for
// its path with exactly the members the server's schema names; and every
// member of the server's replies reaches the game's reply class, with its
// value. A member renamed on one side only fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonMapping.h"
#include "game/net/messages/CGBubble.h"
#include "game/net/messages/CGCash.h"
#include "game/net/messages/CGCashRecord.h"
#include "game/net/messages/CGCashTrigger.h"
#include "game/net/messages/CGGoldCash.h"
#include "game/net/messages/CGGoldList.h"
#include "game/net/messages/CGInstallReferrer.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/CGLookAd.h"
#include "game/net/messages/GCBubble.h"
#include "game/net/messages/GCCash.h"
#include "game/net/messages/GCCashRecord.h"
#include "game/net/messages/GCCashTrigger.h"
#include "game/net/messages/GCGoldCash.h"
#include "game/net/messages/GCGoldList.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/GCLookAd.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGBPayment.h"
#include "game/net/messages/b/CGGainProp.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/CGInitModel.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/net/messages/b/CGTurnTable.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCBPayment.h"
#include "game/net/messages/b/GCGainProp.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/tracking/trackers/VeskDataTracker.h"
#include "game/net/messages/b/GCTurnTable.h"
#include "server/GameService.h"
#include "server/routes/RouteTable.h"
#include "server/routes/ServerCall.h"
#include "server/tests/support/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

using nlohmann::json;
using morvelith::server::FindRoute;
using morvelith::server::Route;

class ServerAgreementTest : public testsupport::EngineTest {};

// The route a request reaches: the transport joins its path to the base
// address with a "/" (so B paths arrive as "//b/...").
const Route* RouteOf(const vesk::CGBase& request) { return FindRoute("POST", "/" + request.path); }

// Nothing is sent here: each body is made by the game, then held against the schema of the route
// its path finds. The check runs both ways. The loops over the bodies catch a member or path the
// server does not know, and the loop over the route table catches a route that none of these
// bodies reaches.
TEST_F(ServerAgreementTest, EveryRequestOfTheGameIsWhatTheServerChecksForItsPath) {
    // Held as the base class, so one loop can ask each request for its path, body and names. The
    // constructor arguments only have to give a body that passes the route's check; no player or
    // server state stands behind them. A new request class has to be added here, or its route is
    // reported by the last loop.
    std::vector<std::shared_ptr<vesk::CGBase>> requests = {
        std::make_shared<vesk::CGLogin>(),
        std::make_shared<vesk::CGLookAd>(-1),
        std::make_shared<vesk::CGCash>(),
        std::make_shared<vesk::CGCashRecord>(),
        std::make_shared<vesk::CGCashTrigger>(1.5f, "account", "123", "name"),
        std::make_shared<vesk::CGGoldCash>("account", "123", "name"),
        std::make_shared<vesk::CGGoldList>(500, 1),
        std::make_shared<vesk::CGBubble>(),
        std::make_shared<CGGamePass>(),
        std::make_shared<CGGainProp>(1),
        std::make_shared<CGReceiveReward>(int(RewardType::Coin), 3),
        std::make_shared<vesk::CGMessage::B::CGTurnTable>(),
        std::make_shared<CGBCash>(),
        std::make_shared<CGBPayment>(),
        std::make_shared<CGInitModel>(4, 0),
        std::make_shared<vesk::CGInstallReferrer>(),
    };
    // Holds addresses of routes, not paths. The last loop looks up the address of each table
    // entry, so this works only while FindRoute returns pointers into the same table that Routes()
    // gives.
    std::set<const Route*> covered;
    // The report tracker's bodies, which are no CGBase: made by the game's
    // own records, a batch record checked as the server checks each one.
    VeskGames::Tracking::LoginData login;
    login.deviceUDID = "udid";
    VeskGames::Tracking::TrackData batch;
    batch.deviceUDID = "udid";
    // One event is enough, but there has to be one: its record is taken out again by index 0
    // below.
    batch.batchTrackData.push_back({"LevelStart", 1798880000000, {{"level", "1"}}});
    const std::pair<const char*, std::string> trackerBodies[] = {
        {"/report/login", engine::json::Serialize(login)}, {"/report/batch/event", engine::json::Serialize(batch)}};
    for (const auto& [path, text] : trackerBodies) {
        SCOPED_TRACE(path);
        // The configured base ends in "/".
        const Route* route = FindRoute("POST", std::string("/") + path);
        ASSERT_TRUE(route && route->request);
        json body = json::parse(text);
        // Check answers with a text, empty when the body is accepted. Compare then looks at the
        // member names in both directions, so that an extra member and an absent one are reported
        // apart, by name.
        EXPECT_EQ(route->request->Check(body), "");
        auto difference = route->request->Compare(body);
        EXPECT_EQ(difference.unknown, std::vector<std::string>{});
        EXPECT_EQ(difference.missing, std::vector<std::string>{});
        covered.insert(route);
    }
    // The member for the list carries a schema of its own for the records in it, and a single
    // record is held against that. The path has one slash here and two in the loop above;
    // FindRoute has to resolve both.
    const morvelith::server::Member* records = FindRoute("POST", "/report/batch/event")->request->Find("batchTrackData");
    ASSERT_TRUE(records && records->record);
    json record = json::parse(engine::json::Serialize(batch))["batchTrackData"][0];
    EXPECT_EQ(records->record->Check(record), "");
    EXPECT_TRUE(records->record->Compare(record).Empty());
    for (const auto& request : requests) {
        SCOPED_TRACE(std::string(request->FullName()));
        const Route* route = RouteOf(*request);
        ASSERT_TRUE(route && route->request) << "no route for \"" << request->path << "\"";
        // Path and class have to agree: a request whose path led to another class's route fails
        // here, even if the members happened to match.
        EXPECT_EQ(route->request->name, request->FullName());
        json body = json::parse(request->Body());
        EXPECT_EQ(route->request->Check(body), "");
        auto difference = route->request->Compare(body);
        EXPECT_EQ(difference.unknown, std::vector<std::string>{}) << "sent, and not in the server's schema";
        EXPECT_EQ(difference.missing, std::vector<std::string>{}) << "in the server's schema, and not sent";
        // A route may have no reply schema; then there is no name to compare with the type the
        // request expects back.
        if (route->reply) {
            EXPECT_EQ(route->reply->name, request->GetReceiveType());
        }
        covered.insert(route);
    }
    // The reverse direction. Routes without a request schema have no body to compare, so they are
    // left out along with the debug ones.
    for (const Route& route : morvelith::server::Routes()) {
        if (!route.request || route.debugOnly) continue;  // tests', not the game's
        EXPECT_TRUE(covered.count(&route)) << route.path << ": no request of the game goes there";
    }
}

// Every member of `sent` (and of the records in it) is in `kept` with the
// same value: what the game's class kept of the reply, written back.
void ExpectKept(const json& sent, const json& kept, const std::string& where) {
    // The comparison goes one way: members that only the game's class has are not reported, since
    // the loop walks what was sent. A failed ASSERT returns from this call alone, so the caller
    // goes on with the next member and one run can list several differences.
    if (sent.is_object()) {
        ASSERT_TRUE(kept.is_object()) << where;
        for (const auto& [key, value] : sent.items()) {
            ASSERT_TRUE(kept.contains(key)) << where << "." << key << ": the game has no such member";
            // The path grows with the depth, so a failure names its place: element 0 of a list
            // "GCLogin.turntableExtraList" is reported as "GCLogin.turntableExtraList[0]",
            // followed by a dot and the member.
            ExpectKept(value, kept[key], where + "." + key);
        }
    } else if (sent.is_array()) {
        // Lists have to match in length as well, unlike objects. The check also guards the loop,
        // which indexes `kept` by the positions of `sent`.
        ASSERT_TRUE(kept.is_array() && kept.size() == sent.size()) << where;
        for (size_t i = 0; i < sent.size(); ++i) ExpectKept(sent[i], kept[i], where + "[" + std::to_string(i) + "]");
    } else if (sent.is_number()) {
        ASSERT_TRUE(kept.is_number()) << where;
        // The game may keep a number in a narrower type or write 5 as 5.0, so values are compared
        // as doubles. The tolerance is relative above 1 and fixed below it: 2000 may differ by
        // 0.002, 0.12 by 0.000001.
        EXPECT_NEAR(kept.get<double>(), sent.get<double>(), 1e-6 * std::max(1.0, std::abs(sent.get<double>()))) << where;
    } else {
        // Strings, booleans and null have to be equal exactly, type included: a text "1" kept as
        // the number 1 fails.
        EXPECT_EQ(kept, sent) << where;
    }
}

// The round trip: the reply is read into the game's class and written out again, and the result is
// compared with the server's text. A member the class does not map is lost on the way and so found
// absent.
template <typename Reply>
void ExpectReplyKept(const std::string& text, const std::string& name) {
    // Parsing without exceptions gives a discarded value for malformed text. That is no object, so
    // the next line fails and prints the text instead of throwing.
    json sent = json::parse(text, nullptr, false);
    ASSERT_TRUE(sent.is_object()) << name << ": " << text;
    Reply reply;
    ASSERT_TRUE(engine::json::Parse(text, reply)) << name;
    ExpectKept(sent, json::parse(engine::json::Serialize(reply)), name);
}

// One player goes through the whole sequence on one store, so the order of the calls matters: the
// login supplies the id, the balances are set before the withdrawals and orders that spend them,
// and the second login comes last, when there are orders for it to list.
TEST_F(ServerAgreementTest, EveryMemberOfTheServersRepliesReachesTheGamesReplyClass) {
    using namespace morvelith::server;
    // Declared before the store, so it is destroyed after it: the database is closed before its
    // directory object goes.
    morvelith::server::testing::TempDir dir;
    auto store = Store::Open((dir.Path() / "store.sqlite").string());
    ServerRules rules = ServerRules::FromFile(MORVELITH_SERVER_DEFAULT_RULES);
    // The requests below follow one another at once, so neither time limit may hold one back.
    rules.limits.passCooldownMs = rules.limits.minLevelMs = 0;
    rules.newPlayerCountry = 1;  // a country with pay types, so every record is in a reply
    rules.newPlayerCashBase = 100'00;  // enough for an order and a payment
    rules.turntableScript = {1, 2};    // a money prize, then a gold one
    ServerClock clock;
    GameService service(*store, rules, clock);
    int64_t id = 0;
    // Calls the service directly, with no socket between. `id` is captured by reference: the first
    // login goes out with 0, and what follows the assignment below carries the player's id. A
    // refusal is expected to come with status 200 too, its outcome being in the body.
    auto send = [&](vesk::CGBase& request) {
        request.userID = id;
        ServiceReply r = service.HandlePost({"/" + request.path, request.Body(), "agreement", "com.test", "127.0.0.1"});
        EXPECT_EQ(r.status, 200) << request.path;
        return r.body;
    };

    vesk::CGLogin login;
    std::string loginText = send(login);
    ExpectReplyKept<vesk::GCLogin>(loginText, "GCLogin");
    id = json::parse(loginText)["id"];
    // The records inside the login's JSON texts.
    std::string extras = json::parse(loginText)["turntableExtraList"];
    json keptExtras = json::array();
    for (const auto& e : vesk::GCLogin::GetTurnTableExtras(extras)) keptExtras.push_back(json::parse(engine::json::Serialize(e)));
    ExpectKept(json::parse(extras), keptExtras, "GCLogin.turntableExtraList");

    for (int model : {1, 4}) {
        CGInitModel catalogue(model, 0);
        ExpectReplyKept<GCInitModel>(send(catalogue), "GCInitModel " + std::to_string(model));
    }
    CGGamePass pass;
    ExpectReplyKept<GCGamePass>(send(pass), "GCGamePass");
    CGReceiveReward cash(int(RewardType::Cash), 0), gift(int(RewardType::Coin), 1);
    ExpectReplyKept<GCReceiveReward>(send(cash), "GCReceiveReward cash");
    ExpectReplyKept<GCReceiveReward>(send(gift), "GCReceiveReward gift");
    CGGainProp prop(1);
    ExpectReplyKept<GCGainProp>(send(prop), "GCGainProp");

    // The domestic family, with money and gold enough for every withdrawal.
    store->Transact([&](StoreSession& s) {
        // The login has to come first: the record is dereferenced without a test, so the player
        // must exist.
        PlayerRecord p = *s.FindPlayerById(id, true);
        p.cash = 1'000'000;
        p.gold = 2'000'000;
        s.SavePlayer(p);
    });
    vesk::CGCashRecord record;
    // Asked before the first withdrawal and again after them, so the reply is compared both with
    // an empty history and with a filled one.
    ExpectReplyKept<vesk::GCCashRecord>(send(record), "GCCashRecord, none yet");
    vesk::CGLookAd look(-1);
    ExpectReplyKept<vesk::GCLookAd>(send(look), "GCLookAd");
    vesk::CGCash open;
    ExpectReplyKept<vesk::GCCash>(send(open), "GCCash");
    // The two differ only in the amount, 100 against 99.99, so that both outcomes of a withdrawal
    // are compared as replies.
    vesk::CGCashTrigger withdrawal(100.0f, "account", "13800138000", "name"), refused(99.99f, "account", "13800138000", "name");
    ExpectReplyKept<vesk::GCCashTrigger>(send(withdrawal), "GCCashTrigger");
    ExpectReplyKept<vesk::GCCashTrigger>(send(refused), "GCCashTrigger, refused");
    vesk::CGGoldCash gold("account", "00000000", "name"), noName("account", "00000000", "");
    ExpectReplyKept<vesk::GCGoldCash>(send(gold), "GCGoldCash");
    ExpectReplyKept<vesk::GCGoldCash>(send(noName), "GCGoldCash, refused");
    ExpectReplyKept<vesk::GCCashRecord>(send(record), "GCCashRecord");
    vesk::CGGoldList list(0, 0);
    ExpectReplyKept<vesk::GCGoldList>(send(list), "GCGoldList");
    vesk::CGBubble bubble;
    ExpectReplyKept<vesk::GCBubble>(send(bubble), "GCBubble");
    // The report tracker's answers, with an event table that renames and
    // switches off.
    rules.report.events = {{"LevelStart", 7, 0}, {"Max_Banner_Show", 0, 1}};
    // The tracker's routes are served through the route table, not through HandlePost, so the
    // context a handler needs is put together by hand. It gets plain pointers to the store and the
    // rules, which stay owned by this test.
    ServerOptions options;
    FaultInjector faults;
    ServerContext context{options, clock, faults};
    context.store = store.get();
    context.rules = &rules;
    // Takes the path with its double slash, as the game's base address and path join to it, and
    // runs the route's handler in place.
    auto serve = [&](const std::string& path, const std::string& body) {
        HttpRequest request;
        request.method = "POST";
        request.target = path;
        request.body = body;
        ServerCall call{request, context};
        HttpReply r = FindRoute("POST", path)->server(call);
        EXPECT_EQ(r.status, 200) << path << ": " << r.body;
        return r.body;
    };
    VeskGames::Tracking::LoginData trackerLogin;
    trackerLogin.deviceUDID = "agreement";
    ExpectReplyKept<VeskGames::Tracking::ConfigAuthData>(serve("//report/login", engine::json::Serialize(trackerLogin)),
                                                         "ConfigAuthData");
    VeskGames::Tracking::TrackData batch;
    batch.deviceUDID = "agreement";
    batch.batchTrackData.push_back({"LevelStart", 1798880000000, {{"level", "1"}}});
    ExpectReplyKept<VeskGames::Tracking::EventHandlerData>(serve("//report/batch/event", engine::json::Serialize(batch)),
                                                           "EventHandlerData");
    // The economy's replies: orders, payments, spins, boxes and bubbles,
    // with the balance the withdrawals above spent made good again.
    store->Transact([&](StoreSession& s) {
        // Read afresh instead of reusing the earlier copy: saving that one would also put back the
        // gold as it was before the withdrawals.
        PlayerRecord p = *s.FindPlayerById(id, true);
        p.cash = 100'000'000;
        s.SavePlayer(p);
    });
    auto order = [&](CashType type, int cashId, const std::string& name) {
        CGBCash request;
        request.operateType = int(type);
        request.cashId = cashId;
        request.account = "0812 3456";
        request.addr = request.name = request.phoneNum = "x";
        std::string text = send(request);
        ExpectReplyKept<GCBCash>(text, name);
        return text;
    };
    order(CashType::Cash, 1, "GCBCash placed");
    order(CashType::LookDetail, 1, "GCBCash detail");
    order(CashType::PhoneDetail, 0, "GCBCash phone");
    Pay pay;
    pay.payType = 1;
    pay.payeeName = "Siti";
    pay.payeePhone = pay.account = "0812";
    CGBPayment paid(2, pay), refusedPayment(1, pay);
    ExpectReplyKept<GCBPayment>(send(paid), "GCBPayment paid");
    ExpectReplyKept<GCBPayment>(send(refusedPayment), "GCBPayment refused");
    // Two rounds for the two entries of the turntable script above. Each prize is claimed before
    // the next spin, so the money prize and the gold one both pass through the claim's reply.
    for (int spin = 0; spin < 2; ++spin) {
        vesk::CGMessage::B::CGTurnTable turn;
        ExpectReplyKept<vesk::GCMessage::B::GCTurnTable>(send(turn), "GCTurnTable");
        CGReceiveReward prize(int(RewardType::Turntable), 0);
        ExpectReplyKept<GCReceiveReward>(send(prize), "GCReceiveReward prize");
    }
    CGReceiveReward shown(int(RewardType::ShowExtra), 1), box(int(RewardType::TurntableAccumulate), 1),
        bubbleClaim(int(RewardType::Bubble), 1);
    for (auto* claim : {&shown, &box, &bubbleClaim}) ExpectReplyKept<GCReceiveReward>(send(*claim), "GCReceiveReward");
    // The orders inside the login's JSON text.
    std::string orders = json::parse(send(login))["countDownList"];
    json keptOrders = json::array();
    for (const auto& o : vesk::GCLogin::getCountDown(orders)) keptOrders.push_back(json::parse(engine::json::Serialize(o)));
    // Without the count, two empty lists would compare as equal and no order record would have
    // been looked at.
    ASSERT_EQ(keptOrders.size(), 3u) << orders;  // the phone order and two cash-outs
    ExpectKept(json::parse(orders), keptOrders, "GCLogin.countDownList");
}

}  // namespace
