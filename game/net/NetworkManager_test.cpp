// The transport and the pumps against the real game server on loopback
// (its --debug faults give 500s, empty bodies, broken JSON, notices and
// delays), and against small loopback servers for what the real one never
// does (redirects, huge replies, a foreign certificate).
#include "game/net/NetworkManager.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/startup/GameConfigManager.h"
#include "game/frame/GameUtils.h"
#include "game/frame/TipsManager.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/messages/CGInstallReferrer.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/CGLookAd.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGBPayment.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCBPayment.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/LocalServer.h"
#include "tests/support/LoopbackHttpServer.h"

using engine::PlayerPrefs;
using vesk::CGBase;
using vesk::GCBase;
using vesk::MessagePump;
using vesk::NetworkManager;
using vesk::SendMode;

namespace {

// Runs the B pump every frame, as the overseas manager does once started.
struct BPump : engine::Component {
    // Takes at most one reply per frame, so two replies that arrive together are delivered on two
    // different frames.
    void Update() override { MessagePump::B().Pump(false); }
};

// Sets up a local game server, a host component that pumps B replies, and counters for the ways a
// request can end: `callbacks` for delivered replies, `errors` for the request's own error action,
// and `handlers` for the global handler.
class NetworkManagerTest : public testsupport::LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("NetworkHost");
        engine::DontDestroyOnLoad(go);  // tests load the main scene for its toast
        host = go->AddComponent<BPump>();
        NetworkManager::Init(host);
        UseServer(server->BaseUrl());
        NetworkManager::errorHandlerAction.push_back([this](const CGBase&) { ++handlers; });
    }
    void TearDown() override {
        // The package name source is static, so one set by a test would otherwise carry over to
        // the next.
        vesk::FakerPackName::fakerPacketName = nullptr;
        // LoadMain switches this off, and it has to be on again for whatever runs next.
        GameConfigManager::SetRemoteConfigEnabled(true);
        LocalServerTest::TearDown();
    }
    // The main scene, for its toast. Its reward manager takes over the B
    // link when it wakes; the tests keep talking to their own server.
    void LoadMain() {
        GameConfigManager::SetRemoteConfigEnabled(false);
        engine::SceneManager::LoadScene("Main");
        Frames(1);
        UseServer(server->BaseUrl());
    }
    static void UseServer(const std::string& url) {
        vesk::ServerLink link;
        // The lambda keeps its own copy of the address, because the link stays in use after the
        // caller's string is gone.
        link.url = [url] { return url; };
        NetworkManager::SetServer(SendMode::B, std::move(link));
    }
    // One game-pass request: its callback and error action counted.
    void SendPass(int timeout = 5000) {
        // The callback and the error action are attached after sending, which works only because
        // the outcome arrives on a later frame. The callback is stored in the pump under the
        // reply's key, while the error action belongs to this one request.
        CGGamePass()
            .SendBMessage(timeout)
            .AddBMessageEvent([this](GCBase* r) {
                ++callbacks;
                // `lastRed` changes only for a reply of the right class; `callbacks` counts any
                // reply.
                if (auto* pass = dynamic_cast<GCGamePass*>(r)) lastRed = pass->unclaimedRed;
            })
            .AddErrorAction([this] { ++errors; });
    }
    std::string Toast() const {
        TipsManager* t = TipsManager::Instance();
        return t && t->tipIsPlaying ? t->tips->text : "";
    }
    BPump* host = nullptr;
    int handlers = 0, errors = 0, callbacks = 0;
    double lastRed = 0;
};

TEST_F(NetworkManagerTest, TwoGamePassesInFlightDeliverBothRepliesToTheSecondCallback) {
    int first = 0, second = 0;
    CGGamePass().SendBMessage(5000).AddBMessageEvent([&](GCBase*) { ++first; });
    // Registers under the same key as the request above and replaces its callback before either
    // reply is in, so both replies end up here.
    CGGamePass().SendBMessage(5000).AddBMessageEvent([&](GCBase* r) {
        ++second;
        lastRed = dynamic_cast<GCGamePass*>(r)->unclaimedRed;
    });
    ASSERT_TRUE(FramesUntil([&] { return second == 2; })) << server->Log();
    // A few more frames give a wrong third delivery, or a late call of the first callback, time to
    // show up.
    Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_GT(lastRed, 0);
    EXPECT_EQ(handlers, 0);
}

TEST_F(NetworkManagerTest, AStatus500RunsTheErrorHandlersOnceAndNoCallback) {
    Fault(R"({"path":"/b/game/pass","kind":"status500","count":1})");
    SendPass();
    ASSERT_TRUE(FramesUntil([&] { return errors == 1; }));
    // Waits on after the first error, so that a second run of the handlers or the error action
    // would be caught.
    Frames(5);
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(callbacks, 0);
    // The path appears twice in the line: once as the request's own path, and once within the full
    // address that was sent, where it follows another slash.
    EXPECT_TRUE(
        Logged("Network Error GCGamePass /b/game/pass: POST " + server->BaseUrl() + "//b/game/pass: HTTP status 500"));
}

// Every way a request can end without its reply runs its error action
// once, and never the callback; the global handlers hear of transport
// failures and empty bodies.
TEST_F(NetworkManagerTest, EveryFaultEndsTheRequest) {
    LoadMain();
    // The `handlers` column separates two ways of ending. An empty body and a time-out go through
    // NetworkManager's Fail, which tells the global handlers, so they expect 1. A malformed body
    // and a notice are queued like any reply and ended by the pump, which runs only the request's
    // error action, so they expect 0. The last row delays the answer by 1500 ms against a time-out
    // of 1000 ms.
    struct {
        const char* fault;
        int timeout;
        int handlers;
        const char* log;
        const char* toast;
    } rows[] = {
        {R"({"path":"/b/game/pass","kind":"empty"})", 5000, 1, "Network Error GCGamePass /b/game/pass: empty reply",
         ""},
        {R"({"path":"/b/game/pass","kind":"malformed"})", 5000, 0, "捕获到消息错误,类型为:GCGamePass", ""},
        {R"({"path":"/b/game/pass","kind":"notice","text":"come back later"})", 5000, 0, "", "come back later"},
        {R"({"path":"/b/game/pass","kind":"delay","delayMs":1500})", 1000, 1, "Network Error GCGamePass", ""},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.fault);
        Frames(90);  // the last toast is gone
        // Cleared before the fault is set, so each row starts counting from zero.
        handlers = errors = callbacks = 0;
        Fault(r.fault);
        SendPass(r.timeout);
        ASSERT_TRUE(FramesUntil([&] { return errors == 1; }));
        Frames(3);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(handlers, r.handlers);
        // An empty entry means the row has no log line to check.
        if (*r.log) {
            EXPECT_TRUE(Logged(r.log));
        }
        EXPECT_EQ(Toast(), r.toast) << "a notice shows only its text";
    }
    // And the next request goes through.
    SendPass();
    // The last row left `callbacks` at 0, so reaching 1 means this request was answered properly
    // and no fault lingers.
    ASSERT_TRUE(FramesUntil([&] { return callbacks == 1; }));
}

TEST_F(NetworkManagerTest, TheInstallReferrerGoesToTheAddressAndSlashAndExpectsNoReply) {
    LoadMain();
    // The value is 12 characters long, which is the length the server's log is expected to report
    // below; the text itself must not appear there.
    PlayerPrefs::SetString(vesk::CGLogin::INSTALL_REFERRER_KEY, "utm_source=t");
    int ended = 0;
    vesk::CGInstallReferrer().SendBMessage(5000).AddErrorAction([&] { ++ended; });
    // The real server keeps it and answers nothing: no toast, no failure.
    ASSERT_TRUE(FramesUntil([&] { return ServerLog().find("POST / ") != std::string::npos; })) << ServerLog();
    // The server's log line can appear before the client has finished, so this waits for the
    // client too. The frames after it let the routine and the pump act on the answer.
    ASSERT_TRUE(FramesUntil([&] { return engine::net::Http::InFlight() == 0; }));
    Frames(5);
    EXPECT_EQ(ServerLog().find("POST / player=-"), std::string::npos) << "kept for the device's player";
    EXPECT_NE(ServerLog().find(" 200 ok, referrer 12 bytes "), std::string::npos) << ServerLog();
    EXPECT_EQ(ServerLog().find("utm_source"), std::string::npos) << "never logged";
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(Toast(), "");
    // An empty answer is never queued, so the pump has nothing to complain about.
    EXPECT_FALSE(Logged("捕获到消息错误"));

    testsupport::FakeGameServer fake;
    UseServer(fake.Url());
    // Two answers for two requests: the JSON body is queued and then dropped by the pump for want
    // of a reply class, while the empty one ends inside the request routine. Neither may count as
    // a failure.
    fake.Answer("/", R"({"ok":true})");
    fake.Answer("/", "");
    vesk::CGInstallReferrer().SendBMessage(5000).AddErrorAction([&] { ++ended; });
    vesk::CGInstallReferrer().SendBMessage(5000).AddErrorAction([&] { ++ended; });
    // The server may have counted both requests before the client has queued an answer, so an
    // empty buffer alone does not prove the end; the frames that follow cover that gap.
    ASSERT_TRUE(FramesUntil([&] { return fake.Count("/") == 2 && !NetworkManager::HasBufferedMessage(); }));
    Frames(5);
    EXPECT_EQ(fake.Requests()[0].path, "/");
    EXPECT_EQ(fake.Requests()[0].body, R"({"userID":0,"InstallReferrer":"utm_source=t"})");
    EXPECT_TRUE(Logged("捕获到消息错误,类型为:vesk.GCInstallReferrer")) << "a reply is dropped with the log";
    EXPECT_EQ(ended, 0) << "neither the reply nor the empty answer is a failure";
    EXPECT_EQ(handlers, 0);
}

TEST_F(NetworkManagerTest, EveryRequestCarriesThePackageAndTheDevice) {
    testsupport::FakeGameServer fake;
    UseServer(fake.Url());
    fake.Answer("/b/game/pass", R"({"unclaimedRed":0.1})");
    fake.Answer("/b/game/pass", R"({"unclaimedRed":0.2})");
    SendPass();
    // Waits for the first reply before the name changes, because the header is read when the
    // request routine runs and the two requests must carry different names.
    ASSERT_TRUE(FramesUntil([&] { return callbacks == 1; }));
    vesk::FakerPackName::fakerPacketName = [] { return std::string("com.configured.name"); };
    SendPass();
    ASSERT_TRUE(FramesUntil([&] { return callbacks == 2; }));
    auto got = fake.Requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].path, "//b/game/pass") << "the address and the path joined as text";
    EXPECT_EQ(got[0].gamePackage, "com.morvelith.game") << "the app identifier by default";
    EXPECT_EQ(got[1].gamePackage, "com.configured.name");
    EXPECT_EQ(got[0].deviceudid, VeskGames::Utils::GameUtils::GetUDID());
    // The prepared answers are used in order, so the value seen last is that of the second
    // request.
    EXPECT_EQ(lastRed, 0.2);
}

// The shared requests keep the last one sent and hand their replies to the
// receivers the overseas manager sets.
TEST_F(NetworkManagerTest, TheSharedRequestsReachTheirReceivers) {
    testsupport::FakeGameServer fake;
    vesk::ServerLink link;
    link.url = [&fake] { return fake.Url(); };
    // Turns on the debug output that the "向服务器发送" check below looks for.
    link.debugOn = [] { return true; };
    NetworkManager::SetServer(SendMode::B, std::move(link));
    fake.Answer("/b/cash", R"({"operateType":2,"order":{"cashId":4,"id":1,"ad":3}})");
    fake.Answer("/b/abroad/payment", R"({"result":1,"tip":""})");
    fake.Answer("/b/receive/reward", R"({"operateType":7,"bonusNum":0.5})");
    std::vector<std::string> got;
    GCBCash::receiveCashMsg = [&](GCBase* r) {
        auto* c = dynamic_cast<GCBCash*>(r);
        // A wrong class or a missing order gives "cash ?", which fails the final comparison with a
        // readable text instead of crashing on a null pointer.
        got.push_back(c && c->order ? "cash " + std::to_string(c->order->ad) : "cash ?");
    };
    GCBPayment::receivePaymentMsg = [&](GCBase* r) { got.push_back(dynamic_cast<GCBPayment*>(r) ? "payment" : "?"); };
    GCReceiveReward::receiveRewardMsg = [&](GCBase* r) {
        got.push_back(dynamic_cast<GCReceiveReward*>(r) ? "reward" : "?");
    };
    // Sends three different requests without waiting between them, so their replies may come back
    // in any order.
    CGBCash::sendStatic(CashType::LookDetail, "", 4, "", "", "");
    Pay pay;
    pay.account = "acc";
    CGBPayment::sendStatic(4, pay);
    CGReceiveReward::sendStaticMsg(RewardType::ShowExtra, 9);
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
    // Sorted because the order of arrival is not fixed; only the set of receivers reached matters.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"cash 3", "payment", "reward"}));
    EXPECT_EQ(CGBCash::cgBCash->cashId, 4);
    EXPECT_EQ(CGBPayment::cgPay->account, "acc");
    EXPECT_EQ(CGReceiveReward::cgReceiveReward->id, 9);
    EXPECT_TRUE(Logged("向服务器发送/b/cash")) << "the debug switch";
    // The receivers are static and capture the local `got` by reference, so they must be cleared
    // before the test returns.
    GCBCash::receiveCashMsg = nullptr;
    GCBPayment::receivePaymentMsg = nullptr;
    GCReceiveReward::receiveRewardMsg = nullptr;
}

TEST_F(NetworkManagerTest, AFailureFoundBeforeSendingArrivesOnTheNextFrame) {
    // The empty address is caught by the request routine itself. The other two reach the HTTP
    // client, which refuses plain http to a host that is not loopback and text that is no address.
    // All three must look the same to the caller.
    for (const char* url : {"", "http://192.0.2.1:8080", "not an address"}) {
        SCOPED_TRACE(url);
        UseServer(url);
        errors = handlers = 0;
        SendPass();
        // SendPass attaches its error action after sending, so a failure reported during the send
        // would have found no action to run.
        EXPECT_EQ(errors, 0) << "not while the caller is still chaining";
        ASSERT_TRUE(FramesUntil([&] { return errors == 1; }, 5));
        EXPECT_EQ(handlers, 1);
    }
    EXPECT_TRUE(Logged("no server address yet"));
}

// One row each of what the engine's client refuses, seen through the transport.
TEST_F(NetworkManagerTest, RedirectsHugeRepliesAndForeignCertificatesFail) {
    testsupport::LoopbackHttpServer web;
    // Atomic because the server runs its handlers on its own threads while the test reads the
    // count.
    std::atomic<int> targetHits{0};
    // Status 307 keeps the method and the body, so a client that followed it would POST to /target
    // and be counted there.
    web.server().Post("//b/game/pass",
                      [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/target", 307); });
    web.server().Post("/target", [&](const httplib::Request&, httplib::Response& r) {
        ++targetHits;
        r.set_content(R"({"unclaimedRed":9})", "application/json");
    });
    web.server().Post("/big//b/game/pass", [](const httplib::Request&, httplib::Response& r) {
        // 1048576 spaces and the 2 bytes of "{}" make 1048578, just over the 1 MiB cap. The body
        // is still valid JSON, so it is the size that has to fail.
        std::string big(size_t(1) << 20, ' ');  // past the cap with what follows
        big += "{}";
        r.set_content(big, "application/json");
    });
    web.Start();

    UseServer(web.Url(""));
    SendPass();
    // `errors` is not reset in this test; it grows by one with each refused case, from 1 here to 3
    // for the certificate.
    ASSERT_TRUE(FramesUntil([&] { return errors == 1; }));
    EXPECT_EQ(targetHits, 0) << "not followed";
    EXPECT_TRUE(Logged("HTTP status 307"));

    UseServer(web.Url("/big/"));
    SendPass();
    ASSERT_TRUE(FramesUntil([&] { return errors == 2; }));

    // The server's own certificate is trusted only with its CA.
    testsupport::LocalServer https(testsupport::LocalServer::Options{.trustCa = false});
    UseServer(https.BaseUrl());
    SendPass();
    ASSERT_TRUE(FramesUntil([&] { return errors == 3; }));
    // Only the CA changes between the failing and the passing request to this server, which shows
    // that the certificate was the reason for the failure.
    ASSERT_TRUE(engine::net::Http::SetExtraCaFile(https.CaFile()));
    SendPass();
    ASSERT_TRUE(FramesUntil([&] { return callbacks == 1; })) << https.Log();
    // The extra CA applies to the HTTP client as a whole, so it is taken back before other tests
    // use it.
    engine::net::Http::SetExtraCaFile("");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(errors, 3);
    // Closes the client's kept connection, so the server stops at once.
    engine::Engine::Reset();
}

}  // namespace
