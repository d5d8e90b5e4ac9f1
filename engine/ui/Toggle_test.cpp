/*
 * Plays simulated clicks on toggles in a canvas, alone and in a group. Each toggle's listener
 * appends its name with + or - to a shared log, so the tests can check the order of callbacks as
 * well as the final state.
 */
#include "engine/ui/Toggle.h"

#include "engine/input/TestInput.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui {
namespace {

using input::TestInput;

class ToggleTest : public testing::UiTest {
protected:
    // The check mark is no raycast target, so clicks on it reach the toggle's background. A toggle
    // starts on, hence the explicit silent set; the listener comes last so the toggle's own setup
    // is not logged.
    Toggle* MakeToggle(const std::string& name, GameObject* parent, float x, bool on, ToggleGroup* g) {
        Image* bg = MakeImage(name, parent, {x, 0}, {100, 100});
        Image* mark = MakeImage("Check", bg->gameObject(), {0, 0}, {60, 60});
        mark->raycastTarget = false;
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        t->graphic = mark;
        t->SetIsOnWithoutNotify(on);
        if (g) t->SetGroup(g);
        t->onValueChanged.AddListener([this, name](bool v) { log += name + (v ? "+" : "-") + " "; });
        return t;
    }
    std::string log;
};

TEST_F(ToggleTest, AloneAClickFlipsItAndTheCheckMarkFollows) {
    GameObject* c = MakeCanvas("Canvas");
    Toggle* t = MakeToggle("Music", c, 0, false, nullptr);
    Frames(1);
    EXPECT_EQ(t->graphic->rendererAlpha, 0);
    TestInput::Click("Canvas/Music");
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(t->graphic->rendererAlpha, 1);
    TestInput::Click("Canvas/Music");
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(log, "Music+ Music- ");
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    GameObject* c = MakeCanvas("Canvas");
    auto* group = c->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", c, -200, false, group);
    Toggle* b = MakeToggle("B", c, 0, false, group);
    Toggle* d = MakeToggle("D", c, 200, false, group);
    Frames(1);  // the group's Start switches the first one on
    EXPECT_TRUE(a->isOn());
    // Removes the entry left by the group switching A on.
    log.clear();

    TestInput::Click("Canvas/B");
    // B raises its flag first, the group then switches A off with its callback, and B's own
    // callback runs last.
    EXPECT_EQ(log, "A- B+ ");
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());

    // The one that is on stays on when clicked again.
    log.clear();
    TestInput::Click("Canvas/B");
    // The click clears B's flag, the group finds none on, and Set restores it.
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    group->allowSwitchOff = true;
    TestInput::Click("Canvas/B");
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle that leaves the group no longer turns the others off.
    group->allowSwitchOff = false;
    // The group has none on at this point. D goes on outside it, so A going on has only B left to
    // switch off.
    d->SetGroup(nullptr);
    d->set_isOn(true);
    a->set_isOn(true);
    EXPECT_TRUE(d->isOn());
    EXPECT_TRUE(a->isOn());
}

}  // namespace
}  // namespace engine::ui
