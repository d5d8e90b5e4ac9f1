/*
 * Tests events from registration to broadcast: order of calls, which handlers count as equal on
 * removal, changes made while a broadcast runs, exceptions, release handles and destroyed
 * receivers. Handlers mostly append a tag and their argument to the global `calls` log, and the
 * tests compare that log with the expected sequence. The log outlives each test, so the fixture
 * clears it in SetUp, and tests that broadcast in stages clear it again between them.
 */
#include "game/frame/events/FEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineTest.h"

namespace eventtest {

using vesk::uiframework::FEvent;
using vesk::uiframework::FEventHandler;

std::vector<std::string> calls;

struct Listener {
    std::string name;
    void OnA(int v) { calls.push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { calls.push_back(name + ".B" + std::to_string(v)); }
};

// A receiver reached through a second base sits at another address.
struct Pad {
    virtual ~Pad() = default;
    int pad = 0;
};
struct Side {
    virtual ~Side() = default;
    void OnSide(int v) { calls.push_back("side" + std::to_string(v)); }
};
struct Both : Pad, Side {};

void FreeOne(int v) { calls.push_back("free1." + std::to_string(v)); }
void FreeTwo(int v) { calls.push_back("free2." + std::to_string(v)); }

// Each call evaluates the same lambda expression, so the closures share one type although they are
// separate objects. Two handlers built here for the same Listener therefore compare equal, and
// those for different Listeners do not.
FEventHandler<int> FromHelper(Listener* l) {
    return {l, [l](int v) { calls.push_back(l->name + ".helper" + std::to_string(v)); }};
}

struct View : engine::Component {
    void OnA(int v) { calls.push_back("view" + std::to_string(v)); }
};

}  // namespace eventtest

namespace {

using namespace eventtest;

class FEventTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    Listener a{"a"}, b{"b"};
};

TEST_F(FEventTest, SameHandlerAddedTwiceRunsTwiceAndOneEqualRemovalTakesBoth) {
    FEvent<int> e;
    e.AddEventHandler({&a, &Listener::OnA});
    e.AddEventHandler({&b, &Listener::OnA});
    e.AddEventHandler({&a, &Listener::OnA});
    e.BroadCastEvent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A1", "b.A1", "a.A1"}));

    calls.clear();
    // This handler is built anew, so the match rests on receiver and operation, not on the object
    // passed to AddEventHandler. Of a, b, a only b remains.
    e.RemoveEventHandler({&a, &Listener::OnA});
    e.RemoveEventHandler(&FreeOne);  // not registered: nothing happens
    e.BroadCastEvent(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.A2"}));
}

// Each row registers `added` on a fresh event and removes `removal`. `removed` says whether the
// two count as equal, and so whether the handler must be gone.
TEST_F(FEventTest, RemovalMatchesOnlyTheSameReceiverAndOperation) {
    Both both;
    // A lambda given without a receiver matches its own copies only. The last row writes the same
    // body again, but that is another closure type and must stay registered.
    FEventHandler<int> lone = [](int v) { calls.push_back("lone" + std::to_string(v)); };
    struct Case {
        const char* what;
        FEventHandler<int> added, removal;
        bool removed;
    } cases[] = {
        {"member, built anew", {&a, &Listener::OnA}, {&a, &Listener::OnA}, true},
        {"member, other receiver", {&a, &Listener::OnA}, {&b, &Listener::OnA}, false},
        {"member, other operation", {&a, &Listener::OnA}, {&a, &Listener::OnB}, false},
        {"member, receiver through another base", {&both, &Side::OnSide},
         {static_cast<Side*>(&both), &Side::OnSide}, true},
        {"free function", &FreeOne, &FreeOne, true},
        {"other free function", &FreeOne, &FreeTwo, false},
        {"receiver + same lambda expression", FromHelper(&a), FromHelper(&a), true},
        {"receiver + same lambda, other receiver", FromHelper(&a), FromHelper(&b), false},
        {"lone lambda, its copy", lone, lone, true},
        {"lone lambda, an identical one", lone, [](int v) { calls.push_back("lone" + std::to_string(v)); }, false},
    };
    for (const Case& c : cases) {
        FEvent<int> e;
        e.AddEventHandler(c.added);
        e.RemoveEventHandler(c.removal);
        EXPECT_EQ(e.HandlerCount(), c.removed ? 0 : 1) << c.what;
        // Clears what the previous row logged, so that the check below sees this row's broadcast
        // alone.
        calls.clear();
        e.BroadCastEvent(7);
        EXPECT_EQ(calls.empty(), c.removed) << c.what;
    }
}

TEST_F(FEventTest, ChangesDuringABroadcastCountFromTheNextOne) {
    FEvent<int> e;
    FEventHandler<int> late = [](int v) { calls.push_back("late" + std::to_string(v)); };
    // Declared before it is assigned because the lambda must name it. The capture is by reference:
    // a copy would be taken before the assignment and could not remove the real handler.
    FEventHandler<int> self;
    self = {&a, [&](int v) {
                calls.push_back("self" + std::to_string(v));
                e.RemoveEventHandler(self);                  // itself
                e.RemoveEventHandler({&b, &Listener::OnA});  // and one still to come
                e.AddEventHandler(late);
            }};
    e.AddEventHandler({&a, &Listener::OnA});
    e.AddEventHandler(self);
    e.AddEventHandler({&b, &Listener::OnA});
    e.BroadCastEvent(1);
    // b was removed while the broadcast ran but is still called, and late was added but is not,
    // because the loop walks the list it started with.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A1", "self1", "b.A1"}));

    calls.clear();
    e.BroadCastEvent(2);
    // The first broadcast left a and late: self and b are gone, and self ran once, so late was
    // added once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A2", "late2"}));
}

TEST_F(FEventTest, ThrowingHandlerStopsTheBroadcastAndReachesTheRaiser) {
    FEvent<> e;
    e.AddEventHandler([] { calls.push_back("first"); });
    e.AddEventHandler([] { throw std::runtime_error("bad handler"); });
    e.AddEventHandler([] { calls.push_back("never"); });
    EXPECT_THROW(e.BroadCastEvent(), std::runtime_error);
    // What ran before the throw stays done, and the third handler is not reached.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(FEventTest, SubscribeHandleReleasesAllItsRegistrationsAndOutlivesTheEvent) {
    // Declared outside the block so that it is still held after the event is destroyed.
    std::shared_ptr<vesk::uiframework::IRelease> handle;
    {
        FEvent<int, std::string, double, bool> e;
        std::string got;
        auto h = [&](int i, std::string s, double d, bool f) {
            got = std::to_string(i) + s + std::to_string(d) + (f ? "T" : "F");
        };
        // Converted to a handler once, so Subscribe and AddEventHandler register the same one and
        // a single Release can match both.
        FEventHandler<int, std::string, double, bool> kept = h;
        handle = e.Subscribe(kept);
        e.AddEventHandler(kept);
        e.BroadCastEvent(4, "x", 0.5, true);
        // std::to_string writes a double with six decimals, so 0.5 becomes "0.500000" between "x"
        // and "T".
        EXPECT_EQ(got, "4x0.500000T");
        handle->Release();
        EXPECT_EQ(e.HandlerCount(), 0);
        // The handle keeps its handler after the first Release, so this call searches again and
        // finds nothing equal.
        handle->Release();
        got.clear();
        e.BroadCastEvent(1, "y", 1.0, false);
        EXPECT_EQ(got, "");
        FEvent<>().BroadCastEvent();  // nobody listens: nothing happens
    }
    // The weak pointer in the handle expired with the event, so its lock fails and no register is
    // touched.
    handle->Release();  // the event is gone: harmless
}

TEST_F(FEventTest, HandlerOfADestroyedSceneObjectIsNeverCalled) {
    FEvent<int> e;
    View* view = engine::GameObject::Create("View")->AddComponent<View>();
    e.AddEventHandler({view, &View::OnA});
    e.AddEventHandler({&a, &Listener::OnA});
    e.BroadCastEvent(1);
    engine::DestroyImmediate(view->gameObject());  // its memory is gone too
    e.BroadCastEvent(2);
    // The second broadcast asks ReceiverAlive before calling, skips the view's handler and goes on
    // to a, which gives "a.A2".
    EXPECT_EQ(calls, (std::vector<std::string>{"view1", "a.A1", "a.A2"}));
    // The broadcast that met the dead receiver also dropped its registration, and the count would
    // skip it in either case.
    EXPECT_EQ(e.HandlerCount(), 1);
}

}  // namespace
