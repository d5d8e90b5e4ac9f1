// The small components screens are decorated with.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/puzzle/effects/Background.h"
#include "game/puzzle/effects/EffectDestroy.h"
#include "game/puzzle/effects/FpsDisplay.h"
#include "game/puzzle/effects/ImageAnim.h"
#include "game/puzzle/effects/ImageSelfRotate.h"
#include "game/puzzle/effects/TextColor.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;

class DecorationsTest : public testsupport::EngineTest {};

TEST_F(DecorationsTest, SelfRotateTurnsClockwiseAndWraps) {
    GameObject* go = GameObject::Create("spinner");
    auto* r = go->AddComponent<ImageSelfRotate>();
    // 50 frames of 0.02 s make one second, so the angle reaches -120; the next 110 frames add 264
    // degrees more.
    r->rotateSpeed = 120;
    Frames(50, 0.02f);
    EXPECT_NEAR(go->transform()->localEulerAngles.z, -120, 0.01);
    Frames(110, 0.02f);  // -384 wraps to -24
    EXPECT_NEAR(go->transform()->localEulerAngles.z, -24, 0.05);
}

TEST_F(DecorationsTest, CloudsDriftLeftAndComeRoundFromTheRight) {
    GameObject* bg = GameObject::Create("bg");
    bg->transform()->sizeDelta = {1000, 2000};
    GameObject* cloud = GameObject::Create("cloud", bg->transform());
    cloud->transform()->sizeDelta = {250, 100};
    cloud->transform()->anchorMin = cloud->transform()->anchorMax = {1, 0};
    auto* b = bg->AddComponent<Background>();
    // The list may be filled after AddComponent because Start, which places the clouds, runs with
    // the first frame.
    b->clouds = {cloud->transform()};
    Frames(1, 0.02f);
    const engine::Vector2 start = cloud->transform()->anchoredPosition;
    EXPECT_LE(start.x, 0);
    // The furthest left a cloud can start is the background's width plus its own, 1000 + 250.
    EXPECT_GE(start.x, -1250);
    EXPECT_GE(start.y, 0);
    // Start keeps 0.8 of the cloud's height below the top edge, here 80 of 100.
    EXPECT_LE(start.y, 2000 - 80);
    // 40 x (250 / 1000) = 10 units a second.
    Frames(50, 0.02f);
    EXPECT_NEAR(cloud->transform()->anchoredPosition.x, start.x - 10, 0.05);
    // One frame moves the cloud 0.2 units, to -1250.1, which is past the limit of -1250 and brings
    // it back to exactly 0.
    cloud->transform()->anchoredPosition.x = -1249.9f;
    Frames(1, 0.02f);
    EXPECT_EQ(cloud->transform()->anchoredPosition.x, 0);
}

TEST_F(DecorationsTest, TextColorPaintsTopAndBottomOfEveryGlyph) {
    TextColor effect;
    effect.colorTop = {1, 0, 0, 1};
    effect.colorBottom = {0, 0, 1, 1};
    // Two glyphs of six vertices each, plus one vertex left over.
    std::vector<engine::Color> v(13, engine::Color::white());
    effect.ModifyMesh(v);
    for (int g = 0; g < 2; ++g) {
        for (int i : {0, 1, 5}) EXPECT_EQ(v[g * 6 + i], effect.colorTop);
        for (int i : {2, 3, 4}) EXPECT_EQ(v[g * 6 + i], effect.colorBottom);
    }
    EXPECT_EQ(v[12], engine::Color::white()) << "a partial glyph is left alone";
}

TEST_F(DecorationsTest, FpsDisplayShowsFramesPerRealSecond) {
    GameObject* go = GameObject::Create("fps");
    auto* text = go->AddComponent<engine::ui::Text>();
    go->AddComponent<FpsDisplay>();
    // 0.8 s in all, enough to pass the default interval of 0.5 s and fill the text once.
    Frames(40, 0.02f);
    EXPECT_EQ(text->text, "FPS：50");
}

TEST_F(DecorationsTest, BreathingScalesBackAndForth) {
    GameObject* go = GameObject::Create("pulse");
    auto* a = go->AddComponent<ImageAnim>();
    a->currAnimType = ImageAnim::AnimType::HuXi;
    // One leg of the tween lasts 1.2 s, or 60 frames. The tolerance of 0.01 covers a frame more or
    // less, as each changes the scale by about 0.0017.
    Frames(61, 0.02f);
    EXPECT_NEAR(go->transform()->localScale.x, 1.1f, 0.01f);
    Frames(60, 0.02f);
    EXPECT_NEAR(go->transform()->localScale.x, 1.0f, 0.01f);
}

TEST_F(DecorationsTest, EffectDestroyRemovesTheWholeEffect) {
    GameObject* root = GameObject::Create("effect");
    GameObject* part = GameObject::Create("part", root->transform());
    auto* d = part->AddComponent<EffectDestroy>();
    engine::Ref<GameObject> ref = root;
    // Called on the child, yet the reference watched is the root's.
    d->Dispose();
    // Destruction takes effect with the frame, so the reference is checked after one has run.
    Frames(1);
    EXPECT_FALSE(ref);
    GameObject* timed = GameObject::Create("timed");
    timed->AddComponent<EffectDestroy>()->lifeTime = 0.5f;
    engine::Ref<GameObject> timedRef = timed;
    // 0.4 s is still within the lifetime of 0.5 s; ten more frames bring it to 0.6 s.
    Frames(20, 0.02f);
    EXPECT_TRUE(timedRef);
    Frames(10, 0.02f);
    EXPECT_FALSE(timedRef);
}
