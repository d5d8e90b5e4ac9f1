/*
 * Feeds pointer and key input into a small UI scene and checks which handlers run and in what
 * order. The fixture builds a draggable list that holds a button row, plus a tile on the same
 * canvas. Handlers append words to a log string, so one comparison checks order, count and drag
 * deltas together.
 */
#include "engine/input/EventSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "tests/support/UiTestSupport.h"

namespace engine::input {
namespace {

// A list that scrolls when dragged, and a tile that reacts to down and up.
struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::string log;
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    void OnDrag(PointerEventData& e) override { log += "drag(" + std::to_string(int(e.delta.y)) + ") "; }
    void OnEndDrag(PointerEventData&) override { log += "end "; }
};
struct Tile : Component, IPointerDownHandler, IPointerUpHandler {
    std::string log;
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData& e) override {
        log += "up";
        // Compares with the object under the pointer at release, not the one pressed, so a release
        // elsewhere logs (away) although this tile still gets the event.
        log += e.pointerCurrentRaycast.get() == gameObject() ? "(over) " : "(away) ";
    }
};

class EventSystemTest : public ui::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        ui::Image* list = MakeImage("List", canvas, {0, 0}, {600, 800});
        dragger = list->gameObject()->AddComponent<Dragger>();
        ui::Image* b = MakeImage("Row", list->gameObject(), {0, 0}, {500, 100});
        b->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
        ui::Image* t = MakeImage("Tile", canvas, {0, 600}, {100, 100});
        tile = t->gameObject()->AddComponent<Tile>();
    }
    GameObject* canvas = nullptr;
    Dragger* dragger = nullptr;
    Tile* tile = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, ADragOfTheListIsNoClickOnTheRowUnderIt) {
    Input::FeedPointerDown(At(0, 0));
    Input::FeedPointerMove(At(0, 4));  // under the threshold: still a click
    Input::FeedPointerUp(At(0, 4));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->log, "");

    // This time the moves pass the threshold. Each delta counts from the previous position, not
    // from the press: 30 - 0 = 30, then 50 - 30 = 20. The row was pressed, yet clicks stays at 1
    // and the drag goes to its parent, the list.
    Input::FeedPointerDown(At(0, 0));
    Input::FeedPointerMove(At(0, 30));
    Input::FeedPointerMove(At(0, 50));
    Input::FeedPointerUp(At(0, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->log, "begin drag(30) drag(20) end ");
}

TEST_F(EventSystemTest, PointerUpGoesToWhatWasPressed) {
    TestInput::PointerDown("Canvas/Tile");
    Input::FeedPointerUp(At(0, 0));  // released over the list
    TestInput::Click("Canvas/Tile");
    EXPECT_EQ(tile->log, "down up(away) down up(over) ");
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::FeedPointerMove(At(500, 900));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TheBackKeyIsDownForExactlyOneFrame) {
    struct Watch : Component {
        int seen = 0;
        void Update() override { seen += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0; }
    };
    auto* w = canvas->AddComponent<Watch>();
    TestInput::PressKey(KeyCode::Escape);
    Frames(3);
    // Three frames ran, so a key that stayed down longer would count above 1. GetKey being false
    // shows that the release posted by PressKey has run too.
    EXPECT_EQ(w->seen, 1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace engine::input
