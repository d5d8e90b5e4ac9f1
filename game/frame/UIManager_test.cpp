/*
 * Drives UIManager through shows, hides and close presses and checks the request record, the
 * sibling order and the animation timing. WriteWindow stores a template, ShowWindow loads it as a
 * CountingWindow, and the tests read that window's counters. A template has to be written before
 * the window's first show; without one only the request is recorded. Frames(n) moves the tweens
 * on, 15 frames being 0.25 s, so the frame counts are picked around the 0.2 s hide and the 0.5 s
 * show scaling.
 */
#include "game/frame/UIManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "tests/support/EngineTest.h"

namespace {

// A window that counts its calls and notes whether it was still on screen
// when told it is hidden.
class CountingWindow : public UIWindowBase {
public:
    void OnInit(WindowType t) override {
        ++inits;
        // The base call stores curType and wires the close buttons; without it a close press would
        // do nothing.
        UIWindowBase::OnInit(t);
    }
    // The base OnShow forwards to InitView, so this counts shows while leaving OnShow itself under
    // test.
    void InitView(std::shared_ptr<UIEventData> d) override {
        ++shows;
        lastData = d;
    }
    void OnHide() override {
        ++hides;
        activeAtHide = gameObject()->activeSelf();
        // -1 stands for "no content" and, as the initial value, for "never hidden", so neither can
        // pass for a real scale of 0 or 1.
        scaleAtHide = WindowContent ? WindowContent->localScale.x : -1;
    }
    // UIManager asks again at load, show and hide, so a test can flip the flag between a show and
    // the hide that follows.
    bool ShouldAnimation() override { return animated; }

    int inits = 0, shows = 0, hides = 0;
    bool activeAtHide = false;
    float scaleAtHide = -1;
    bool animated = true;
    std::shared_ptr<UIEventData> lastData;
};
// Registered with its base because the template names CountingWindow while UIManager looks the
// component up as UIWindowBase.
ENGINE_REGISTER_COMPONENT_DERIVED(CountingWindow, UIWindowBase);

class UIManagerTest : public testsupport::EngineTest {
protected:
    // Has the root carry the group that is faded and the window component, with the scaled content
    // and its one close button below it.
    void WriteWindow(WindowType type) {
        WriteResource(engine::Concat("Prefabs/UI/Window/", WindowTypeName(type), ".prefab"), R"({
            "name": "Win",
            "components": [
                {"type": "CanvasGroup"},
                {"type": "CountingWindow", "canvasGroup": "", "WindowContent": "Content",
                 "closeBtn": ["Content/Close"]}],
            "children": [{"name": "Content", "children": [
                {"name": "Close", "size": [80, 80], "components": [{"type": "Image"}, {"type": "Button"}]}]}]
        })");
    }
    // The cast holds only for windows loaded from a WriteWindow template; an unloaded type gives
    // null, hence the ASSERT_TRUE after most lookups.
    CountingWindow* Window(WindowType type) {
        return static_cast<CountingWindow*>(UIManager::Instance()->GetWindow(type));
    }
};

// No templates are written here, so both shows fail to load and the record alone is tested.
TEST_F(UIManagerTest, KeepsShowAndHideRequestsInOrder) {
    auto* m = UIManager::Instance();
    m->HideWindow(WindowType::RecordsWindow);
    EXPECT_TRUE(Logged("没有TypeRecordsWindow"));
    // Hiding a type that was never shown logs a message but adds no request.
    EXPECT_TRUE(m->requests.empty());
    auto data = std::make_shared<UIEventData>();
    m->ShowWindow(WindowType::SettingWindow, data);
    m->ShowWindow(WindowType::RecordsWindow, nullptr);
    m->HideWindow(WindowType::SettingWindow);
    // Two shows and one hide; the early hide of RecordsWindow is not among them.
    ASSERT_EQ(m->requests.size(), 3u);
    EXPECT_EQ(m->requests[0].data, data);
    // The newest request for the type decides: the hide at index 2 outweighs the show at index 0.
    EXPECT_FALSE(m->IsShowing(WindowType::SettingWindow));
    EXPECT_TRUE(m->IsShowing(WindowType::RecordsWindow));
}

// No template: a clear error naming it, the request is recorded, nothing
// is loaded, and hiding it again is not the "never shown" case.
TEST_F(UIManagerTest, AMissingTemplateIsLoggedAndRecorded) {
    auto* m = UIManager::Instance();
    m->ShowWindow(WindowType::PassWindow, nullptr);
    EXPECT_TRUE(Logged("UIManager: no window template Prefabs/UI/Window/PassWindow"));
    EXPECT_EQ(m->GetWindow(WindowType::PassWindow), nullptr);
    EXPECT_EQ(m->transform()->childCount(), 0);
    EXPECT_TRUE(m->IsShowing(WindowType::PassWindow));
    m->HideWindow(WindowType::PassWindow);
    // The recorded show makes IsShowing true, so this hide takes the branch that records without
    // logging.
    EXPECT_FALSE(Logged("没有Type"));
    EXPECT_FALSE(m->IsShowing(WindowType::PassWindow));
}

TEST_F(UIManagerTest, ShowingAgainBringsTheWindowToTheFrontWithoutReloading) {
    WriteWindow(WindowType::SettingWindow);
    WriteWindow(WindowType::RecordsWindow);
    auto* m = UIManager::Instance();
    engine::GameObject* mask = engine::GameObject::Create("Mask");
    // Switched off first, so that finding it active later proves ShowWindow did it.
    mask->SetActive(false);
    m->mask = mask;
    // Placed under the manager's node because sibling order only compares children of one parent.
    m->coinPanel = engine::GameObject::Create("Coins", m->transform())->transform();

    auto data = std::make_shared<UIEventData>();
    m->ShowWindow(WindowType::SettingWindow, data);
    m->ShowWindow(WindowType::RecordsWindow, nullptr);
    CountingWindow* a = Window(WindowType::SettingWindow);
    CountingWindow* b = Window(WindowType::RecordsWindow);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(a->gameObject()->name, "SettingWindow") << "found by path as Window/SettingWindow";
    EXPECT_EQ(a->curType, WindowType::SettingWindow);
    EXPECT_EQ(a->lastData, data);
    EXPECT_GT(b->transform()->GetSiblingIndex(), a->transform()->GetSiblingIndex());

    m->ShowWindow(WindowType::SettingWindow, nullptr);
    EXPECT_EQ(Window(WindowType::SettingWindow), a);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(a->shows, 2);
    // A repeated show passes its own data on, so the null replaces what the first show gave.
    EXPECT_EQ(a->lastData, nullptr);
    EXPECT_GT(a->transform()->GetSiblingIndex(), b->transform()->GetSiblingIndex());
    EXPECT_EQ(m->coinPanel->GetSiblingIndex(), m->transform()->childCount() - 1) << "coins stay on top";
    // Two windows and the coin panel; a second load of SettingWindow would make four.
    EXPECT_EQ(m->transform()->childCount(), 3);
}

TEST_F(UIManagerTest, AnimationsAndHideOrder) {
    WriteWindow(WindowType::SettingWindow);
    auto* m = UIManager::Instance();
    m->ShowWindow(WindowType::SettingWindow, nullptr);
    CountingWindow* w = Window(WindowType::SettingWindow);
    ASSERT_TRUE(w);
    // Loading sets scale and alpha to 0, and the show tweens have not advanced before the first
    // frame.
    EXPECT_FLOAT_EQ(w->WindowContent->localScale.x, 0);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0);
    Frames(15);  // 0.25 s: faded in, still scaling (with overshoot)
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1);
    // 36 frames in all, 0.6 s, which is past the 0.5 s scaling.
    Frames(21);
    EXPECT_FLOAT_EQ(w->WindowContent->localScale.x, 1);

    m->HideWindow(WindowType::SettingWindow);
    EXPECT_EQ(w->hides, 1);
    EXPECT_TRUE(w->activeAtHide) << "OnHide runs before the hide animation";
    EXPECT_FLOAT_EQ(w->scaleAtHide, 1);
    // 0.1 s, half of the hide, so the object must still be active.
    Frames(6);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    // 14 frames since the hide, about 0.23 s: the 0.2 s scaling has ended and its completion
    // switched the object off.
    Frames(8);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(w->WindowContent->localScale.x, 0);

    // Shown again halfway through a hide: the old hide must not switch it off.
    m->ShowWindow(WindowType::SettingWindow, nullptr);
    Frames(3);
    m->HideWindow(WindowType::SettingWindow);
    Frames(3);
    m->ShowWindow(WindowType::SettingWindow, nullptr);
    // About 0.67 s, long enough for the interrupted hide to have fired if it were still alive, and
    // for the new show to reach full scale.
    Frames(40);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(w->WindowContent->localScale.x, 1);
    EXPECT_EQ(w->inits, 1);

    // A close button hides through the manager.
    w->closeBtn[0]->onClick.Invoke();
    // The press records the hide at once; only the deactivation waits for the animation.
    EXPECT_FALSE(m->IsShowing(WindowType::SettingWindow));
    Frames(15);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

// The window manager runs no duplicate check: a second one keeps its
// component, and the first one found serves.
TEST_F(UIManagerTest, ASecondManagerIsNotRemoved) {
    engine::GameObject* a = engine::GameObject::Create("WindowA");
    auto* first = a->AddComponent<UIManager>();
    engine::GameObject* b = engine::GameObject::Create("WindowB");
    auto* second = b->AddComponent<UIManager>();
    Frames(1);
    EXPECT_EQ(a->GetComponent<UIManager>(), first);
    EXPECT_EQ(b->GetComponent<UIManager>(), second) << "no duplicate check";
    // Instance() is first called here, after both managers exist, so it has to find one rather
    // than create it.
    EXPECT_EQ(UIManager::Instance(), first);
    EXPECT_TRUE(first->windows.empty());
}

// A closing window's buttons are inert while it shrinks, and work again
// once it is shown again.
TEST_F(UIManagerTest, AClosingWindowTakesNoPresses) {
    WriteWindow(WindowType::ContinueWindow);
    auto* m = UIManager::Instance();
    m->ShowWindow(WindowType::ContinueWindow, nullptr);
    CountingWindow* w = Window(WindowType::ContinueWindow);
    ASSERT_TRUE(w);
    Frames(40);
    EXPECT_EQ(m->TopWindow(), w);
    // DefaultButton returns the first close button that is set, and the template has just one.
    EXPECT_EQ(w->DefaultButton(), w->closeBtn[0].get()) << "the base's default closes";
    m->HideWindow(WindowType::ContinueWindow);
    // HideWindow clears interactable on the root's CanvasGroup, which also governs the buttons
    // below it.
    EXPECT_FALSE(w->closeBtn[0]->IsInteractable());
    // TopWindow wants an active object whose latest request is a show; the second condition
    // already fails.
    EXPECT_EQ(m->TopWindow(), nullptr) << "hidden, though still shrinking";
    Frames(20);
    m->ShowWindow(WindowType::ContinueWindow, nullptr);
    EXPECT_TRUE(w->closeBtn[0]->IsInteractable());
}

TEST_F(UIManagerTest, AWindowWithoutAnimationHidesAtOnce) {
    WriteWindow(WindowType::GainPropWindow);
    auto* m = UIManager::Instance();
    m->ShowWindow(WindowType::GainPropWindow, nullptr);
    CountingWindow* w = Window(WindowType::GainPropWindow);
    ASSERT_TRUE(w);
    // Changed after the show, so only the hide takes the path without animation.
    w->animated = false;
    m->HideWindow(WindowType::GainPropWindow);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Without animation the object is deactivated before OnHide runs, the reverse of the animated
    // order.
    EXPECT_FALSE(w->activeAtHide);
}

}  // namespace
