/*
 * Checks the two components that fit the interface to the screen: CanvasScaleFix, which sets the
 * scaler's match, and ImageAutoSize, which enlarges a background until it covers its canvas. The
 * first two tests check the rules with fixed numbers; the last one lets both work together in a
 * small scene over real frames.
 */
#include "game/frame/CanvasScaleFix.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/frame/ImageAutoSize.h"
#include "tests/support/EngineTest.h"

namespace {

class ScreenFitTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        engine::Screen::SetResolution(w0, h0);
        EngineTest::TearDown();
    }
    // Taken when the fixture is built, before a test changes the resolution, which is global and
    // would otherwise carry over into later tests.
    int w0 = engine::Screen::width, h0 = engine::Screen::height;
};

TEST_F(ScreenFitTest, CanvasMatchFollowsTheScreenRatio) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {
        {1080, 1920, 0.5f},  // 1.78
        {1080, 1440, 1.0f},  // 1.33: match height
        {1000, 1350, 1.0f},  // exactly 1.35
        {1000, 1360, 0.5f},
        {1920, 1080, 1.0f},  // landscape
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
        // A value the rule cannot give, so the check fails if the component leaves the scaler
        // untouched.
        scaler->matchWidthOrHeight = 0.25f;
        // Added after the scaler, because Awake looks for it on the same object.
        go->AddComponent<CanvasScaleFix>();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenFitTest, BackgroundCoversTheCanvasKeepingItsShape) {
    struct Case {
        engine::Vector2 canvas, picture, size;
    } cases[] = {
        {{1080, 1920}, {1080, 1080}, {1920, 1920}},  // taller canvas: fit the height
        {{1080, 1440}, {1000, 2000}, {1080, 2160}},  // taller picture: fit the width
        {{1080, 1920}, {540, 960}, {1080, 1920}},    // same shape: exact
    };
    for (const Case& c : cases) {
        // The larger of the two scale factors wins: for the first case 1080/1080 is 1 and
        // 1920/1080 is 1.78, so the square grows to 1920 x 1920 and overhangs at the sides.
        engine::Vector2 s = ImageAutoSize::CoverSize(c.canvas, c.picture);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.picture.x << "x" << c.picture.y;
        EXPECT_FLOAT_EQ(s.y, c.size.y) << c.picture.x << "x" << c.picture.y;
        EXPECT_GE(s.x, c.canvas.x - 0.01f);
        EXPECT_GE(s.y, c.canvas.y - 0.01f);
    }
}

// On a 1080 x 1440 screen the scaler matches height, so the fit waits for
// the end of the frame and then covers whatever size the canvas has.
TEST_F(ScreenFitTest, BackgroundImageCoversItsCanvasOnStart) {
    engine::Screen::SetResolution(1080, 1440);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    canvas->AddComponent<CanvasScaleFix>();
    // An object between canvas and image, so the image's direct parent is not the canvas.
    engine::GameObject* holder = engine::GameObject::Create("Holder", canvas->transform());
    engine::GameObject* bg = engine::GameObject::Create("Bg", holder->transform());
    auto* image = bg->AddComponent<engine::ui::Image>();
    image->sprite = engine::ui::Sprite::Create("bg", {1000, 2000});
    bg->AddComponent<ImageAutoSize>();
    Frames(2);
    engine::Vector2 c = canvas->transform()->rectSize();
    // With a canvas of zero size the cover checks below would pass without proving anything.
    ASSERT_GT(c.x, 0);
    // 1000 is the picture's own width; another value shows that the fit has run.
    EXPECT_NE(bg->transform()->rectSize().x, 1000) << c.x << "x" << c.y;
    engine::Vector2 want = ImageAutoSize::CoverSize(c, {1000, 2000});
    EXPECT_NEAR(bg->transform()->rectSize().x, want.x, 0.01f) << c.x << "x" << c.y;
    EXPECT_NEAR(bg->transform()->rectSize().y, want.y, 0.01f);
    EXPECT_GE(bg->transform()->rectSize().x, c.x - 0.01f);
    EXPECT_GE(bg->transform()->rectSize().y, c.y - 0.01f);
}

}  // namespace
