/*
 * Follows a toast through its fade-in, hold and fade-out, and checks its size and the removal of a
 * second manager. MakeToast() builds the small object tree that ShowTips() needs, with the
 * background hidden. The tests then step through time at 60 frames a second, so a toast of about
 * 1.3 s takes some 78 frames. Until those have run, another ShowTips() call has no effect.
 */
#include "game/frame/TipsManager.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

class TipsManagerTest : public testsupport::EngineTest {
protected:
    // A toast background `width` wide with a message of `fontSize`.
    TipsManager* MakeToast(float width, int fontSize) {
        engine::GameObject* screen = engine::GameObject::Create("Screen");
        // Awake() makes this the instance before the background and text are assigned; ShowTips()
        // does nothing until both are set.
        auto* t = screen->AddComponent<TipsManager>();
        engine::GameObject* bg = engine::GameObject::Create("Tips", screen->transform());
        bg->transform()->sizeDelta = {width, 100};
        t->tipsFather = bg->AddComponent<engine::ui::Image>();
        t->tips = engine::GameObject::Create("Text", bg->transform())->AddComponent<engine::ui::Text>();
        t->tips->fontSize = fontSize;
        bg->SetActive(false);
        return t;
    }
};

TEST_F(TipsManagerTest, ASecondToastWhileOneShowsIsDropped) {
    TipsManager* t = MakeToast(900, 40);
    EXPECT_EQ(TipsManager::Instance(), t);
    t->ShowTips("first");
    EXPECT_TRUE(t->tipsFather->gameObject()->activeSelf());
    // No frame has run yet, so the fade has not moved the opacity from the 0 that ShowTips() set.
    EXPECT_FLOAT_EQ(t->tipsFather->color.a, 0);
    Frames(30);  // 0.5 s
    // The 0.3 s fade-in is over and the fade-out waits until 1 s, so the opacity rests at its
    // target.
    EXPECT_NEAR(t->tipsFather->color.a, 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(t->tips->color.a, 1);
    t->ShowTips("second");
    EXPECT_EQ(t->tips->text, "first");
    Frames(36);  // 1.1 s: fading out
    EXPECT_TRUE(t->tipIsPlaying);
    EXPECT_LT(t->tipsFather->color.a, 0.8f);
    EXPECT_EQ(t->tips->text, "first");
    Frames(18);  // 1.4 s: gone
    EXPECT_FALSE(t->tipIsPlaying);
    EXPECT_FALSE(t->tipsFather->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(t->tips->color.a, 0);
    t->ShowTips("third");
    EXPECT_EQ(t->tips->text, "third");
}

TEST_F(TipsManagerTest, BackgroundIs900WideAndOneOrTwoLinesHigh) {
    struct Case {
        float width;
        int fontSize;
        const char* text;
        float height;
    } cases[] = {
        {900, 40, "short", 100},
        {900, 40, "a notice far too long for one line", 200},   // 34 x 40 > 900
        {900, 40, "一二三四五六七八九十一二三四五六七八九十", 100},  // 20 characters, 60 bytes
        {300, 40, "ten chars!", 200},                           // narrower than the text
        {900, 45, "twenty characters!!!", 100},                 // exactly fits
    };
    TipsManager* t = MakeToast(900, 40);
    for (const Case& c : cases) {
        // ShowTips() leaves the background 900 wide, so each case must set its own width again.
        // With 300, ten characters of 40 need 400 and the height doubles to 200.
        t->tipsFather->transform()->sizeDelta = {c.width, 100};
        t->tips->fontSize = c.fontSize;
        t->ShowTips(c.text);
        EXPECT_FLOAT_EQ(t->tipsFather->transform()->rectSize().x, 900) << c.text;
        EXPECT_FLOAT_EQ(t->tipsFather->transform()->rectSize().y, c.height) << c.text;
        // 90 frames are 1.5 s, enough for the toast to end; otherwise the next case's call would
        // be dropped.
        Frames(90);
        ASSERT_FALSE(t->tipIsPlaying);
    }
}

TEST_F(TipsManagerTest, ASecondManagerRemovesItself) {
    TipsManager* first = MakeToast(900, 40);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<TipsManager>();
    Frames(1);
    EXPECT_EQ(TipsManager::Instance(), first);
    // Only the component is destroyed, so its object can still be asked for it.
    EXPECT_EQ(other->GetComponent<TipsManager>(), nullptr);
}

}  // namespace
