/*
 * Exercises the bridge between game and host in both directions. Game to host: AndroidJavaClass
 * and AndroidJavaObject calls are looked up in HostRegistry by class, member name and signature,
 * run at once, and either return a value or throw AndroidJavaException. Host to game: SendMessage
 * and proxy calls may come from another thread, are queued, and run on the main thread when the
 * next frame is stepped, so these tests send first, check that nothing ran, then call Frames(1).
 * The registry is shared state, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/host/AndroidJavaObject.h"
#include "engine/host/HostCallbacks.h"
#include "engine/host/HostJournal.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/MessageRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine::host;

// A host object with state of its own. The name given to HostObject must equal the registered
// class name, because instance calls find their class through the object's className().
struct CounterObject : HostObject {
    CounterObject() : HostObject("test.Counter") {}
    int calls = 0;
};

class HostBridge : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears the registry before registering, so a class left by an earlier test cannot answer
        // here.
        HostRegistry::Clear();
        auto counter = std::make_shared<CounterObject>();
        HostClass cls("test.Counter");
        // The lambda holds the one counter by shared_ptr, so each getInstance call returns the
        // same object and its call count carries over.
        cls.Static("getInstance", [counter] { return counter; })
            .Static("Name", [](const std::string& who) { return "hello " + who; })
            .Method("Twice", [](int v) { return v * 2; })
            .Method("Big", [](int64_t v) { return v + 1; })
            .Method("Bump", [](CounterObject& self) { return ++self.calls; })
            .Method("Deny", []() -> std::string {
                // The lambda spells out its std::string result because a body that only throws
                // would deduce void and register under another signature. This exception keeps its
                // Java class on the way to the caller, while the plain runtime_error of Crash is
                // reported as java.lang.RuntimeException.
                throw AndroidJavaException("java.lang.SecurityException", "no permission");
            })
            .Method("Crash", []() -> int { throw std::runtime_error("host bug"); })
            .Method("Nothing", [] { return HostObjectPtr(); });
        HostRegistry::Register(std::move(cls));
    }
    void TearDown() override {
        // Runs even when an ASSERT ended the test early, so a journal opened there does not stay
        // open for the next test.
        HostJournal::Close();
        HostRegistry::Clear();
        EngineTest::TearDown();
    }
};

// Turns the outcome of a call into text the tests can search. Only AndroidJavaException is caught;
// another exception type escapes and fails the test. A call that does not throw gives a text that
// matches none of the expected errors.
template <class F>
std::string JavaErrorOf(F call) {
    try {
        call();
    } catch (const AndroidJavaException& e) {
        return e.what();
    }
    return "(no exception)";
}

TEST_F(HostBridge, CallsResolveByNameArgumentTypesAndResultType) {
    AndroidJavaClass cls("test.Counter");
    AndroidJavaObject counter = cls.CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(cls.CallStatic<std::string>("Name", "ana"), "hello ana");
    EXPECT_EQ(counter.Call<int>("Twice", 21), 42);
    // 2^40 does not fit in 32 bits, so a value cut to an int anywhere on the way would show.
    EXPECT_EQ(counter.Call<int64_t>("Big", int64_t(1) << 40), (int64_t(1) << 40) + 1);
    // The instance from getInstance is the host's one object.
    EXPECT_EQ(counter.Call<int>("Bump"), 1);
    // The second handle continues the count at 2; a fresh object would answer 1.
    EXPECT_EQ(cls.CallStatic<AndroidJavaObject>("getInstance").Call<int>("Bump"), 2);

    struct Case {
        const char* what;
        std::function<void()> call;
        // Searched for as a part of the message, so a case may give just the piece that matters to
        // it.
        const char* error;
    };
    const Case cases[] = {
        {"absent class", [] { AndroidJavaClass("test.Missing"); }, "java.lang.ClassNotFoundException: test.Missing"},
        {"absent method", [&] { counter.Call<int>("Thrice", 1); },
         "java.lang.NoSuchMethodError: no non-static method with name='Thrice' signature='(I)I' in class "
         "Ltest/Counter;"},
        {"argument type", [&] { counter.Call<int>("Twice", "21"); }, "signature='(Ljava/lang/String;)I'"},
        {"long is not int", [&] { counter.Call<int>("Twice", int64_t(21)); }, "signature='(J)I'"},
        {"result type", [&] { counter.Call<std::string>("Twice", 21); }, "signature='(I)Ljava/lang/String;'"},
        {"instance method called static", [&] { cls.CallStatic<int>("Twice", 21); }, "no static method"},
        {"static method called on instance", [&] { counter.Call<std::string>("Name", "x"); }, "no non-static method"},
        {"host exception", [&] { counter.Call<std::string>("Deny"); }, "java.lang.SecurityException: no permission"},
        {"host fault", [&] { counter.Call<int>("Crash"); }, "java.lang.RuntimeException: host bug"},
        {"null object", [&] { counter.Call<AndroidJavaObject>("Nothing").Call<int>("Twice", 1); },
         "java.lang.NullPointerException"},
        {"absent static field", [&] { cls.GetStatic<std::string>("VERSION"); }, "java.lang.NoSuchFieldError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(JavaErrorOf(c.call).find(c.error), std::string::npos) << JavaErrorOf(c.call);
    }
}

TEST_F(HostBridge, RemovedMemberFailsWhileTheRestOfTheClassAnswers) {
    AndroidJavaObject counter = AndroidJavaClass("test.Counter").CallStatic<AndroidJavaObject>("getInstance");
    HostRegistry::RemoveMember("test.Counter", "Twice");
    EXPECT_NE(JavaErrorOf([&] { counter.Call<int>("Twice", 1); }).find("NoSuchMethodError"), std::string::npos);
    EXPECT_EQ(counter.Call<int>("Bump"), 1);
    // The handle still holds its object, but each call looks the class up by name again, so it
    // fails from here on.
    HostRegistry::Unregister("test.Counter");
    EXPECT_NE(JavaErrorOf([&] { counter.Call<int>("Bump"); }).find("ClassNotFoundException"), std::string::npos);
}

TEST_F(HostBridge, JournalHasOneJsonLinePerCallWithResultOrError) {
    std::string path = engine::Application::persistentDataPath + "/bridge-journal.jsonl";
    ASSERT_TRUE(HostJournal::Open(path));
    AndroidJavaObject counter = AndroidJavaClass("test.Counter").CallStatic<AndroidJavaObject>("getInstance");
    counter.Call<int>("Twice", 4);
    JavaErrorOf([&] { counter.Call<std::string>("Deny"); });
    JavaErrorOf([] { AndroidJavaClass("test.Missing"); });
    HostJournal::Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Four lines: getInstance, Twice, Deny and the failed lookup of test.Missing. Constructing
    // AndroidJavaClass for a class that exists adds no line.
    ASSERT_EQ(lines.size(), 4u);
    // seq counts from 1, so line index 0 carries 1.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[0]["kind"], "callStatic");
    EXPECT_EQ(lines[0]["method"], "getInstance");
    EXPECT_EQ(lines[0]["result"], nlohmann::json({{"object", "test.Counter"}}));
    EXPECT_EQ(lines[1]["kind"], "call");
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({4}));
    EXPECT_EQ(lines[1]["result"], 8);
    EXPECT_EQ(lines[2]["method"], "Deny");
    EXPECT_FALSE(lines[2].contains("result"));
    EXPECT_EQ(lines[2]["error"], "java.lang.SecurityException: no permission");
    EXPECT_EQ(lines[3]["class"], "test.Missing");
    EXPECT_EQ(lines[3]["error"], "java.lang.ClassNotFoundException: test.Missing");
}

// Scene side of host callbacks.
struct Receiver : engine::Component {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    void OnHostMessage(const std::string& s) {
        got.push_back(s);
        threads.push_back(std::this_thread::get_id());
    }
    // Not virtual: which Shout a LoudReceiver runs is decided by the registrations below, not by
    // C++ dispatch. It matches those of both types, and its own is expected to win.
    void Shout(const std::string& s) { got.push_back("receiver:" + s); }
};
struct LoudReceiver : Receiver {
    void Shout(const std::string& s) { got.push_back("loud:" + s); }  // hides, not overrides
};
ENGINE_REGISTER_MESSAGE(Receiver, OnHostMessage);
ENGINE_REGISTER_MESSAGE(Receiver, Shout);
ENGINE_REGISTER_MESSAGE(LoudReceiver, Shout);

TEST_F(HostBridge, SendMessageReachesTheNamedObjectOnTheMainThreadAtTheNextFrameInOrder) {
    auto* go = engine::GameObject::Create("AdjustReceiver");
    auto* r = go->AddComponent<Receiver>();
    Frames(1);

    HostCallbacks::SendMessage("AdjustReceiver", "OnHostMessage", "first");
    std::thread other([] {
        HostCallbacks::SendMessage("AdjustReceiver", "OnHostMessage", "second");
        HostCallbacks::SendMessage("AdjustReceiver", "OnHostMessage", "third");
    });
    // Joining before the frame ensures all three messages are queued, and in a known order: the
    // first was sent before the thread began.
    other.join();
    EXPECT_TRUE(r->got.empty()) << "nothing runs inside the host's call";
    Frames(1);
    EXPECT_EQ(r->got, (std::vector<std::string>{"first", "second", "third"}));
    for (auto id : r->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HostBridge, SendMessageWithoutObjectOrReceiverIsAWarningAndMostDerivedRegistrationWins) {
    auto* go = engine::GameObject::Create("Target");
    auto* plain = go->AddComponent<Receiver>();
    auto* loud = go->AddComponent<LoudReceiver>();
    HostCallbacks::SendMessage("Nobody", "OnHostMessage", "x");
    HostCallbacks::SendMessage("Target", "NoSuchMethod", "x");
    HostCallbacks::SendMessage("Target", "Shout", "hi");
    // Sending to an absent object or method raises nothing at the call; the warnings are checked
    // after this frame, when the messages are delivered.
    Frames(1);
    EXPECT_TRUE(Logged("SendMessage: object Nobody not found for OnHostMessage"));
    EXPECT_TRUE(Logged("SendMessage NoSuchMethod has no receiver!"));
    // One message reaches both components on the object, each exactly once: the lists hold a
    // single entry.
    EXPECT_EQ(plain->got, (std::vector<std::string>{"receiver:hi"}));
    EXPECT_EQ(loud->got, (std::vector<std::string>{"loud:hi"}));
}

// A game-side listener the host calls back.
struct ResultListener : AndroidJavaProxy {
    ResultListener() : AndroidJavaProxy("test.ResultListener") {
        // The handler's parameter types become the signature a call must match, here int then
        // string. Capturing this is sound because the proxy owns the handler and cannot be copied
        // or moved.
        Bind("onResult", [this](int code, const std::string& text) {
            calls.push_back(std::to_string(code) + ":" + text);
            threads.push_back(std::this_thread::get_id());
        });
    }
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

TEST_F(HostBridge, ListenerProxyCallsArriveOnTheMainThreadInOrder) {
    // The host keeps the listener it was given and answers from its own thread.
    auto stored = std::make_shared<ProxyPtr>();
    HostClass service("test.Service");
    // Both lambdas share one slot through the outer shared_ptr, so fire reads the listener that
    // setListener stored, and the slot keeps it alive.
    service.Static("setListener", [stored](const ProxyPtr& p) { *stored = p; })
        .Static("fire", [stored] {
            ProxyPtr p = *stored;
            // Joined before fire returns, so the three calls are already queued when the listener
            // is checked to be still empty.
            std::thread([p] {
                HostCallbacks::CallProxyWith(p, "onResult", 0, std::string("ok"));
                HostCallbacks::CallProxyWith(p, "onResult", 2, std::string("late"));
                HostCallbacks::CallProxyWith(p, "onMissing", 1);
            }).join();
        });
    HostRegistry::Register(std::move(service));

    auto listener = std::make_shared<ResultListener>();
    AndroidJavaClass cls("test.Service");
    cls.CallStatic("setListener", ProxyPtr(listener));
    cls.CallStatic("fire");
    EXPECT_TRUE(listener->calls.empty());
    Frames(1);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"0:ok", "2:late"}));
    for (auto id : listener->threads) EXPECT_EQ(id, std::this_thread::get_id());
    // No handler is bound to onMissing, so Invoke throws; the error ends up in the log and does
    // not escape from Frames.
    EXPECT_TRUE(Logged("test.ResultListener.onMissing: AndroidJavaException: java.lang.NoSuchMethodError"));
}

}  // namespace
