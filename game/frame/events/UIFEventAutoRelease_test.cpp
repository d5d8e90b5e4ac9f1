/*
 * Tests that a view's subscriptions end with the view, whether or not it ever woke, and that
 * releasing by hand can be repeated. CountView subscribes to the two static events of Model and
 * adds up in `seen` what reaches it. Those events outlive each test, so a handler left behind
 * would also upset the counts of later tests.
 */
#include "game/frame/events/UIFEventAutoRelease.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/frame/events/FEvent.h"
#include "tests/support/EngineTest.h"

namespace autoreltest {

using vesk::uiframework::FEvent;

struct Model {
    static inline FEvent<> changed;
    static inline FEvent<int> counted;
};

// A view whose handlers capture it: only the release keeps them from running on a dead view.
struct CountView : vesk::uiframework::UIFEventAutoRelease {
    int seen = 0;
    void Listen() {
        AutoRelease(Model::changed.Subscribe([this] { ++seen; }));
        AutoRelease(Model::counted.Subscribe([this](int n) { seen += n; }));
    }
};

}  // namespace autoreltest

namespace {

using autoreltest::CountView;
using autoreltest::Model;
using engine::GameObject;

using UIFEventAutoReleaseTest = testsupport::EngineTest;

TEST_F(UIFEventAutoReleaseTest, DestroyingTheViewLeavesNoHandlerOfItOnAnyEvent) {
    CountView* view = GameObject::Create("View")->AddComponent<CountView>();
    view->Listen();
    Model::changed.BroadCastEvent();
    Model::counted.BroadCastEvent(2);
    // `changed` adds 1 and `counted` adds its argument 2.
    EXPECT_EQ(view->seen, 3);

    engine::Destroy(view->gameObject());
    // Unlike DestroyImmediate above, Destroy is given a frame to take effect before the counts are
    // read.
    Frames(1);
    EXPECT_EQ(Model::changed.HandlerCount(), 0);
    EXPECT_EQ(Model::counted.HandlerCount(), 0);
    Model::changed.BroadCastEvent();  // would write into freed memory if still registered
    Model::counted.BroadCastEvent(5);
}

TEST_F(UIFEventAutoReleaseTest, ViewThatNeverWokeReleasesToo) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    CountView* view = hidden->AddComponent<CountView>();  // no Awake, so no OnDestroy later
    view->Listen();
    engine::Destroy(hidden);
    Frames(1);
    // OnDestroy does not run for this view, so it is the destructor's call to RemoveAllListener
    // that empties both events.
    EXPECT_EQ(Model::changed.HandlerCount(), 0);
    EXPECT_EQ(Model::counted.HandlerCount(), 0);
}

TEST_F(UIFEventAutoReleaseTest, RemoveAllListenerKeepsItsListAndCanRunAgain) {
    CountView* view = GameObject::Create("View")->AddComponent<CountView>();
    view->Listen();
    view->RemoveAllListener();
    view->RemoveAllListener();
    // Listen stored two handles and both stay in the list; the second pass released them again
    // with nothing left to remove.
    EXPECT_EQ(view->releaseIDList.size(), 2u);
    Model::changed.BroadCastEvent();
    EXPECT_EQ(view->seen, 0);
}

}  // namespace
