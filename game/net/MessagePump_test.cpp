/*
 * Checks the reply parsers and the dispatch of replies without any server. The registry tests
 * parse JSON text directly through the class found for a key. The pump tests put bodies straight
 * into NetworkManager's shared buffer, call Pump by hand, and then look at callbacks, error
 * actions, the toast and the log. Since Pump takes at most one reply per call, a test decides
 * exactly when each one is dispatched.
 */
#include "game/net/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/frame/TipsManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/net/messages/GCGoldList.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/net/messages/b/GCTurnTable.h"
#include "tests/support/EngineTest.h"

using vesk::GCBase;
using vesk::MessagePump;
using vesk::NetworkManager;
using vesk::SendMode;

namespace {

// Does nothing by itself; NetworkManager::Init just needs a component to store.
struct Host : engine::Component {};

// Parses `text` as the reply class of `key`; null when it does not parse.
std::unique_ptr<GCBase> Parse(const char* key, const std::string& text, std::string* error = nullptr) {
    const vesk::ReplyClass* c = vesk::ReplyRegistry::GetClassByName(key);
    // An unknown key leaves `error` untouched, so a misspelt key in a failing row of the table
    // below shows up as a missing error text instead of passing as a parse failure.
    if (!c) return nullptr;
    std::string e;
    auto reply = c->parse(text, e);
    if (error) *error = e;
    return reply;
}

template <class T>
T* As(const std::unique_ptr<GCBase>& reply) {
    // A null reply gives null here too, so one check covers both a failed parse and a wrong class.
    // The reply still belongs to the unique_ptr.
    return dynamic_cast<T*>(reply.get());
}

TEST(ReplyRegistryTest, FindsAClassByItsFullNameThenByItsShortName) {
    // Must hold first: if both lookups below returned null, they would compare equal and prove
    // nothing.
    ASSERT_TRUE(vesk::ReplyRegistry::GetClassByName("vesk.GCMessage.B.GCTurnTable"));
    EXPECT_EQ(vesk::ReplyRegistry::GetClassByName("GCTurnTable"),
              vesk::ReplyRegistry::GetClassByName("vesk.GCMessage.B.GCTurnTable"));
    EXPECT_EQ(vesk::ReplyRegistry::GetClassByName("GCLogin")->fullName, "vesk.GCLogin");
    // Having no class is what makes the transport accept an empty answer to this request.
    EXPECT_EQ(vesk::ReplyRegistry::GetClassByName("vesk.GCInstallReferrer"), nullptr);
    EXPECT_EQ(vesk::ReplyRegistry::GetClassByName("nothing"), nullptr);
}

TEST(ReplyRegistryTest, ARepliesMembersMustFitTheirFields) {
    // The numbers sit at the edges of the field types. An int32 ends at 2147483647 and
    // -2147483648, and an int64 at 9223372036854775807. A float ends near 3.4e38, so 1e39 fits a
    // double but not a float, and 1e500 fits neither. 4294967296 is 2 to the power 32, which would
    // turn into 0 if it were cut to 32 bits.
    struct {
        const char* key;
        std::string text;
        bool parses;
        const char* why;
    } rows[] = {
        {"GCGamePass", R"({"unclaimedRed":0.25,"unknown":[1,2]})", true, "unknown members are ignored"},
        {"GCGamePass", R"({"unclaimedRed":null})", true, "null is absent"},
        {"GCGainProp", R"({"currentGold":2147483647,"result":true})", true, "the largest int"},
        {"GCGainProp", R"({"currentGold":2147483648})", false, "beyond int32 is not wrapped"},
        {"GCGainProp", R"({"currentGold":-2147483649})", false, "below int32"},
        {"GCGainProp", R"({"currentGold":12.5})", false, "a fraction for an int"},
        {"GCGainProp", R"({"result":"yes"})", false, "a string for a bool"},
        {"vesk.GCLogin", R"({"time":9223372036854775807})", true, "the largest long"},
        {"vesk.GCLogin", R"({"time":9223372036854775808})", false, "beyond int64"},
        {"vesk.GCCash", R"({"redMoney":1e39})", false, "beyond a float"},
        {"GCBCash", R"({"order":{"cashId":"one"}})", false, "a bad member of a nested record"},
        {"GCInitModel", R"({"cashPage":[{"id":1},{"id":4294967296}]})", false, "a bad element of a page"},
        {"GCGamePass", R"({"unclaimedRed":)", false, "malformed"},
        {"GCGamePass", R"([{"unclaimedRed":1}])", false, "not an object"},
        {"GCGamePass", "1e500", false, "beyond a double"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.why);
        std::string error;
        auto reply = Parse(r.key, r.text, &error);
        EXPECT_EQ(reply != nullptr, r.parses) << r.text;
        // A failure must come with a text, because that text is all the pump has to log, and a
        // success must leave it empty.
        EXPECT_EQ(error.empty(), r.parses) << error;
    }
}

TEST(ReplyRegistryTest, AnAbsentPageStaysAbsentAndAnEmptyOneIsEmpty) {
    // Sends one page empty, one filled, and leaves out cashPage and bubblePage, so that "sent but
    // empty" and "not sent" can be told apart.
    auto reply = Parse("GCInitModel", R"({"operateType":4,"countryPage":[],
        "payTypePage":[{"id":1,"countryId":1,"on":"1"}],"BPhoneTemplate":{"level":5}})");
    auto* m = As<GCInitModel>(reply);
    ASSERT_TRUE(m);
    // Tests that the page is there, not that it has elements; the next line looks inside it.
    ASSERT_TRUE(m->countryPage);
    EXPECT_TRUE(m->countryPage->empty());
    ASSERT_TRUE(m->payTypePage);
    EXPECT_EQ((*m->payTypePage)[0].on, "1");
    EXPECT_FALSE(m->cashPage) << "not sent: not replaced";
    EXPECT_FALSE(m->bubblePage);
    ASSERT_TRUE(m->BPhoneTemplate);
    EXPECT_EQ(m->BPhoneTemplate->level, 5);
    EXPECT_TRUE(m->BPhoneTemplate->ad.empty()) << "an absent list inside a record reads empty";

    auto cash = Parse("GCBCash", R"({"sumCash":1.5})");
    ASSERT_TRUE(As<GCBCash>(cash));
    EXPECT_FALSE(As<GCBCash>(cash)->order);
    auto page = Parse("GCInitModel", R"({"cashPage":[{"id":2,"auto":1,"cashType":2,"cost":800}]})");
    ASSERT_TRUE(As<GCInitModel>(page)->cashPage);
    // The field has a trailing underscore because `auto` is a C++ keyword.
    EXPECT_EQ((*As<GCInitModel>(page)->cashPage)[0].auto_, 1) << "\"auto\" on the wire";
}

TEST(ReplyRegistryTest, TheLoginCarriesItsListsAsTextAndTheGoldListReplyAsAnArray) {
    // The lists arrive as JSON inside a JSON string, hence the escaped quotes. Parsing the login
    // only yields the text; GoldList, getCountDown and GetTurnTableExtras decode it in a second
    // step.
    auto login = Parse("vesk.GCLogin", R"({"id":7,"goldList":"[10,20]","countDownList":"[{\"cashId\":2,\"st\":5}]",
        "turntableExtraList":"[{\"id\":1,\"reward\":0.5}]"})");
    auto* l = As<vesk::GCLogin>(login);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->GoldList(), (std::vector<int>{10, 20}));
    auto loops = vesk::GCLogin::getCountDown(l->countDownList);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].cashId, 2);
    EXPECT_EQ(loops[0].st, 5);
    // Using at(0) makes an empty list throw and fail the test, where [0] would be undefined
    // behaviour. The value 0.5 is exact in binary, so comparing with == is fine.
    EXPECT_EQ(vesk::GCLogin::GetTurnTableExtras(l->turntableExtraList).at(0).reward, 0.5);
    // Text that is cut off and text that is not an array both throw. When a callback decodes such
    // a list, the pump catches the exception and logs it under the reply's key.
    EXPECT_THROW(vesk::GCLogin::getCountDown("[{\"cashId\":"), std::runtime_error);
    EXPECT_THROW(vesk::GCLogin::getCountDown("{}"), std::runtime_error);
    EXPECT_FALSE(Parse("vesk.GCLogin", R"({"goldList":[10,20]})")) << "an array where the login has text";

    auto list = Parse("vesk.GCGoldList", R"({"goldList":[10,20]})");
    ASSERT_TRUE(As<vesk::GCGoldList>(list));
    EXPECT_EQ(*As<vesk::GCGoldList>(list)->goldList, (std::vector<int>{10, 20}));
    // The opposite mismatch: this reply wants a real array, so the text form that the login uses
    // is refused.
    EXPECT_FALSE(Parse("vesk.GCGoldList", R"({"goldList":"[10,20]"})"));
}

// Feeds the pumps by hand and counts how often a request is ended through its error action.
class MessagePumpTest : public testsupport::EngineTest {
protected:
    // A reply of `mode` queued for a game-pass request whose error action counts.
    void Queue(const std::string& key, const std::string& body, SendMode mode = SendMode::B) {
        auto request = std::make_shared<CGGamePass>();
        request->AddErrorAction([this] { ++errors; });
        // A failed ASSERT returns only from this helper; the failure is recorded, but the test
        // goes on.
        ASSERT_TRUE(NetworkManager::messsageBuffer->DecodeMsg(body, key, mode, request));
    }
    std::string Toast() const {
        TipsManager* t = TipsManager::Instance();
        // Reads as empty both when no toast manager exists and when no toast is playing.
        return t && t->tipIsPlaying ? t->tips->text : "";
    }
    int errors = 0;
};

TEST_F(MessagePumpTest, EachPumpTakesOnlyRepliesOfItsMode) {
    std::vector<std::string> seen;
    // The same key is registered in both pumps, so the order of entries in `seen` shows which pump
    // delivered each reply.
    MessagePump::B().AddMessageEvent("GCGamePass", [&](GCBase*) { seen.push_back("B"); });
    MessagePump::Regular().AddMessageEvent("GCGamePass", [&](GCBase*) { seen.push_back("regular"); });
    Queue("GCGamePass", R"({"unclaimedRed":1})", SendMode::B);
    Queue("GCGamePass", R"({"unclaimedRed":2})", SendMode::Regular);
    Queue("GCGamePass", R"({"unclaimedRed":3})", SendMode::B);
    // The queue holds B, Regular, B. This take has to pass over the older B reply at the front,
    // and the next one finds nothing although two replies are still waiting.
    EXPECT_TRUE(MessagePump::Regular().Pump(false));
    EXPECT_FALSE(MessagePump::Regular().Pump(false)) << "the B replies are not its to take";
    EXPECT_TRUE(NetworkManager::HasBufferedMessage(SendMode::B));
    EXPECT_TRUE(MessagePump::B().Pump(false));
    EXPECT_TRUE(MessagePump::B().Pump(false));
    EXPECT_FALSE(NetworkManager::HasBufferedMessage());
    EXPECT_EQ(seen, (std::vector<std::string>{"regular", "B", "B"}));
}

TEST_F(MessagePumpTest, TheLastCallbackGetsEveryReplyAndStaysRegistered) {
    std::vector<double> first, second;
    MessagePump::B().AddMessageEvent("GCGamePass",
                                     [&](GCBase* r) { first.push_back(dynamic_cast<GCGamePass*>(r)->unclaimedRed); });
    // Replaces the first callback before any reply is dispatched, so `first` must stay empty.
    MessagePump::B().AddMessageEvent("GCGamePass",
                                     [&](GCBase* r) { second.push_back(dynamic_cast<GCGamePass*>(r)->unclaimedRed); });
    Queue("GCGamePass", R"({"unclaimedRed":0.5})");
    Queue("GCGamePass", R"({"unclaimedRed":0.75})");
    // Each call takes one reply and returns false once none is left, so the empty loop drains the
    // queue.
    while (MessagePump::B().Pump(false)) {
    }
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(errors, 0);

    MessagePump::B().RemoveMessageEvent("GCGamePass");
    Queue("GCGamePass", R"({"unclaimedRed":1})");
    // The callback is now null: the reply still leaves the queue and is parsed, but nobody is
    // called.
    MessagePump::B().Pump(false);
    EXPECT_EQ(second.size(), 2u) << "removed: parsed and dropped";
    MessagePump::B().RemoveMessageEvent("GCNever");
    EXPECT_TRUE(Logged("找不到key"));
}

TEST_F(MessagePumpTest, ANoticeIsABodyThatBeginsWithTheMarker) {
    // The toast manager comes with this scene; without it a notice would only be logged and
    // Toast() would stay empty.
    engine::SceneManager::LoadScene("Main");
    Frames(1);
    ASSERT_TRUE(TipsManager::Instance());
    int delivered = 0;
    MessagePump::B().AddMessageEvent("GCGamePass", [&](GCBase*) { ++delivered; });
    // The second row has a separator of three bytes, which must not leave broken characters in the
    // toast. The two rows without text show nothing but still end the request. The last row has
    // the marker inside the JSON and not at its start, so it is an ordinary reply.
    struct {
        std::string body;
        const char* toast;
        bool notice;
    } rows[] = {
        {"TIPS:server busy", "server busy", true},
        {"TIPS：稍后再试", "稍后再试", true},  // a full-width separator
        {"TIPS", "", true},
        {"TIPS:", "", true},
        {R"({"unclaimedRed":1,"note":"TIPS inside"})", "", false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.body);
        // Toast() would otherwise still return the text of the row before, and the rows that
        // expect none would fail.
        Frames(90);  // the previous toast is gone
        // The counters run on through all rows, so each row is judged by the difference it makes.
        const int errorsBefore = errors, deliveredBefore = delivered;
        Queue("GCGamePass", r.body);
        MessagePump::B().Pump(false);
        EXPECT_EQ(Toast(), r.toast);
        EXPECT_EQ(errors - errorsBefore, r.notice ? 1 : 0) << "a notice ends the request";
        EXPECT_EQ(delivered - deliveredBefore, r.notice ? 0 : 1);
    }
}

TEST_F(MessagePumpTest, AReplyThatDoesNotParseEndsItsRequestAndAFailingCallbackIsLogged) {
    bool called = false;
    MessagePump::B().AddMessageEvent("GCGamePass", [&](GCBase*) { called = true; });
    Queue("GCGamePass", R"({"unclaimedRed":"lots"})");
    // Debugging is switched on here for the sake of the log lines checked below.
    MessagePump::B().Pump(true);
    EXPECT_FALSE(called);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Logged("捕获到消息错误,类型为:GCGamePass"));
    // The parse error names the class, the member, and the wanted and found types, which is enough
    // to trace a bad reply from the log.
    EXPECT_TRUE(Logged("GCGamePass.unclaimedRed: expected number, got string"));
    EXPECT_TRUE(Logged("收到服务器消息GCGamePass")) << "the debug lines";

    // Takes the place of the callback above. Its exception is caught inside Dispatch, so Pump
    // returns normally, and the request's error action does not run.
    MessagePump::B().AddMessageEvent("GCGamePass", [](GCBase*) { throw std::runtime_error("handler broke"); });
    Queue("GCGamePass", R"({"unclaimedRed":1})");
    MessagePump::B().Pump(false);
    EXPECT_TRUE(Logged("handler broke"));
    EXPECT_EQ(errors, 1) << "the reply was delivered";

    // A request that expects no reply: logged and dropped, nothing failed.
    Queue("vesk.GCInstallReferrer", R"({"ok":true})");
    // Dispatch stops at the missing class, before parsing, and leaves the error action alone even
    // though Queue attached one.
    MessagePump::B().Pump(false);
    EXPECT_TRUE(Logged("捕获到消息错误,类型为:vesk.GCInstallReferrer"));
    EXPECT_EQ(errors, 1);
}

TEST_F(MessagePumpTest, ASecondInitKeepsThePendingReplies) {
    engine::GameObject* host = engine::GameObject::Create("host");
    auto* component = host->AddComponent<Host>();
    NetworkManager::Init(component);
    Queue("GCGamePass", R"({"unclaimedRed":1})");
    // Init only replaces the host, so the reply queued between the two calls has to survive.
    NetworkManager::Init(component);
    EXPECT_TRUE(NetworkManager::HasBufferedMessage(SendMode::B));
    EXPECT_TRUE(NetworkManager::GetBufferedMessage(SendMode::B).has_value());
    // The single reply was taken on the line before, so finding none now shows that the second
    // Init did not duplicate it.
    EXPECT_FALSE(NetworkManager::GetBufferedMessage().has_value());
}

}  // namespace
