/*
 * Checks which graphic a pointer hits and how hits become button clicks. The first fixture asks
 * the raycaster directly for the topmost object at the canvas centre, over a table of scenes. The
 * second sends presses and clicks through the input layer to one button whose listener counts
 * them. Both build their scenes with the helpers of the shared UI fixture.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui {
namespace {

using input::TestInput;

class HitTest : public testing::UiTest {
protected:
    // An empty hit list becomes the word "nothing", so a miss is compared by name just like a hit.
    std::string TopAtCentre() {
        auto hits = GraphicRaycaster::RaycastAll(At(0, 0));
        return hits.empty() ? "nothing" : hits.front().gameObject->name;
    }
};

// The build function makes the scene, expected names the object that must be hit first, and what
// is printed when the case fails.
struct HitCase {
    const char* what;
    std::function<void()> build;
    const char* expected;
};

TEST_F(HitTest, TopmostTargetFollowsLayerThenOrderThenHierarchy) {
    auto full = [](GameObject* canvas, const char* name) { return MakeImage(name, canvas, {0, 0}, {400, 400}); };
    std::vector<HitCase> cases = {
        {"sorting layer beats order and hierarchy",
         [&] {
             // Layer 1 with order 0 has to beat layer 0 with order 100, although b comes later in
             // the hierarchy.
             full(MakeCanvas("A", 1, 0), "a");
             full(MakeCanvas("B", 0, 100), "b");
         },
         "a"},
        {"order beats hierarchy",
         [&] {
             // Order 5 against 1; a is created first, so hierarchy alone would pick b.
             full(MakeCanvas("A", 0, 5), "a");
             full(MakeCanvas("B", 0, 1), "b");
         },
         "a"},
        {"hierarchy breaks ties: later canvas on top",
         [&] {
             full(MakeCanvas("A"), "a");
             full(MakeCanvas("B"), "b");
         },
         "b"},
        {"later sibling above earlier, child above parent",
         [&] {
             GameObject* c = MakeCanvas("A");
             full(c, "back");
             Image* panel = full(c, "panel");
             // The icon sits at the centre, so all three rects contain the tested point and only
             // the draw order decides.
             MakeImage("icon", panel->gameObject(), {0, 0}, {50, 50});
         },
         "icon"},
        {"nested canvas with override sorting draws above a later canvas",
         [&] {
             GameObject* a = MakeCanvas("A");
             GameObject* popup = GameObject::Create("Popup", a->transform());
             auto* pc = popup->AddComponent<Canvas>();
             // With the override the popup's own order 10 counts against B's 5; the next case
             // shows the result without it.
             pc->overrideSorting = true;
             pc->sortingOrder = 10;
             popup->AddComponent<GraphicRaycaster>();
             full(popup, "popup");
             full(MakeCanvas("B", 0, 5), "b");
         },
         "popup"},
        {"nested canvas without override sorts with its parent",
         [&] {
             GameObject* a = MakeCanvas("A");
             GameObject* inner = GameObject::Create("Inner", a->transform());
             // The order of 50 has no effect here because overrideSorting is not set, so inner
             // stays with A and loses to B's 5.
             inner->AddComponent<Canvas>()->sortingOrder = 50;
             full(inner, "inner");
             full(MakeCanvas("B", 0, 5), "b");
         },
         "b"},
        {"disabled raycaster lets clicks through",
         [&] {
             full(MakeCanvas("A"), "a");
             GameObject* b = MakeCanvas("B", 0, 10);
             // Only the raycaster is switched off; the canvas stays enabled and on top, yet the
             // hit must go to a.
             b->GetComponent<GraphicRaycaster>()->set_enabled(false);
             full(b, "b");
         },
         "a"},
        {"transparent group that does not block lets clicks through",
         [&] {
             full(MakeCanvas("A"), "a");
             GameObject* b = MakeCanvas("B", 0, 10);
             auto* g = b->AddComponent<CanvasGroup>();
             g->alpha = 0;
             g->blocksRaycasts = false;
             full(b, "b");
         },
         "a"},
        {"transparent group that blocks still takes clicks",
         [&] {
             full(MakeCanvas("A"), "a");
             GameObject* b = MakeCanvas("B", 0, 10);
             // Alpha 0 alone does not stop hits, since blocksRaycasts keeps its default.
             b->AddComponent<CanvasGroup>()->alpha = 0;
             full(b, "b");
         },
         "b"},
        {"non-blocking group below a group that ignores its parents",
         [&] {
             full(MakeCanvas("A"), "a");
             GameObject* b = MakeCanvas("B", 0, 10);
             // The image's own group ignores its parents, so the false set here must not reach it.
             b->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             Image* img = full(b, "b");
             img->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "b"},
        {"raycastTarget off",
         [&] {
             full(MakeCanvas("A"), "a");
             full(MakeCanvas("B", 0, 10), "b")->raycastTarget = false;
         },
         "a"},
        {"disabled canvas hides its subtree",
         [&] {
             full(MakeCanvas("A"), "a");
             GameObject* b = MakeCanvas("B", 0, 10);
             full(b, "b");
             b->GetComponent<Canvas>()->set_enabled(false);
         },
         "a"},
        {"point outside every rect",
         [&] { MakeImage("off", MakeCanvas("A"), {300, 0}, {100, 100}); },
         "nothing"},
    };
    for (const auto& c : cases) {
        // Clears the canvases of the previous case, which would otherwise compete for the hit.
        Engine::Reset();
        c.build();
        EXPECT_EQ(TopAtCentre(), c.expected) << c.what;
    }
}

TEST_F(HitTest, RotatedAndScaledRectsAreHitInTheirOwnSpace) {
    GameObject* c = MakeCanvas("A");
    Image* img = MakeImage("bar", c, {0, 0}, {400, 40});
    img->transform()->localEulerAngles.z = 90;  // now tall and thin
    // The turn stands the 400 length upright and the scale halves the thickness of 40 to 20. The
    // bar therefore reaches 200 up and 10 sideways from the centre, and each pair of points below
    // tests just inside and just outside one of these edges.
    img->transform()->localScale = {1, 0.5f, 1};
    EXPECT_EQ(GraphicRaycaster::RaycastAll(At(0, 190)).size(), 1u);
    EXPECT_EQ(GraphicRaycaster::RaycastAll(At(0, 210)).size(), 0u);
    EXPECT_EQ(GraphicRaycaster::RaycastAll(At(9, 0)).size(), 1u);
    EXPECT_EQ(GraphicRaycaster::RaycastAll(At(11, 0)).size(), 0u);
}

// One canvas with a 300 by 120 button at its centre, a listener that counts clicks, and a label as
// the button's child.
class ClickTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        Image* img = MakeImage("Play", canvas, {0, 0}, {300, 120});
        button = img->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        GameObject* l = GameObject::Create("Label", img->transform());
        l->transform()->sizeDelta = {200, 60};
        l->AddComponent<Text>()->text = "Play";
    }
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// The label is a child with no click handler of its own, so a click on it has to pass up to the
// button.
TEST_F(ClickTest, ClickOnALabelReachesTheButtonBelowIt) {
    EXPECT_TRUE(TestInput::Click("Canvas/Play/Label"));
    EXPECT_TRUE(TestInput::Click("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
}

// The count must stay 0 both for a button switched off and for one under a switched-off group. The
// last click shows that the same setup works once both are on again.
TEST_F(ClickTest, WidgetsThatMayNotBeUsedTakeNoClick) {
    button->interactable = false;
    TestInput::Click("Canvas/Play");
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    TestInput::Click("Canvas/Play");
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    TestInput::Click("Canvas/Play");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    // Spans y from -460 to -340, clear of the button's -60 to 60, so press and release land on
    // different objects.
    MakeImage("Elsewhere", canvas, {0, -400}, {300, 120});
    input::Input::FeedPointerDown(At(0, 0));
    input::Input::FeedPointerUp(At(0, -400));
    EXPECT_EQ(clicks, 0);
    // Releasing elsewhere must also end the pressed state, not just withhold the click.
    EXPECT_FALSE(button->isPressed());
    input::Input::FeedPointerDown(At(0, -400));
    input::Input::FeedPointerUp(At(0, 0));
    EXPECT_EQ(clicks, 0);
}

// Click returns false when another object takes the hit, and the log names that object by its
// path.
TEST_F(ClickTest, SomethingDrawnOnTopTakesTheClickAndTheHelperSaysSo) {
    GameObject* cover = MakeCanvas("Window", 0, 10);
    // Order 10 puts the mask above the button's canvas, and its half transparency does not let the
    // pointer through.
    MakeImage("Mask", cover, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    EXPECT_FALSE(TestInput::Click("Canvas/Play"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Logged("hit Window/Mask"));
    cover->SetActive(false);
    EXPECT_TRUE(TestInput::Click("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, ListenersMayRemoveThemselvesAndTheButtonDuringAClick) {
    int later = 0;
    int id = 0;
    // The lambda captures id by reference, because the value is known only after AddListener
    // returns; it is set by the time the click runs.
    id = button->onClick.AddListener([&] {
        button->onClick.RemoveListener(id);
        Destroy(button->gameObject());
    });
    button->onClick.AddListener([&] { ++later; });
    TestInput::Click("Canvas/Play");
    EXPECT_EQ(later, 1);  // the run keeps the list it started with
    // The destroyed object is looked up only after a frame has passed, which gives the destruction
    // time to finish.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Canvas/Play"), nullptr);
}

}  // namespace
}  // namespace engine::ui
