/*
 * Plays the demo scene as a user would: input goes in by hierarchy path, frames are stepped by
 * hand, and results are read from the controller's references, the audio voices and the rendered
 * pixels. The fixture loads the scene before each test and finds the controller in it, so neither
 * test builds on what the other did.
 */
#include "engine/ui/demo/DemoController.h"

#include "engine/SceneManager.h"
#include "engine/input/TestInput.h"
#include "engine/render/FrameRenderer.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui::demo {
namespace {

using input::TestInput;

class DemoSceneTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SceneManager::LoadScene("Demo");
        Frames(2);
        demo = FindObjectOfType<DemoController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use demo without
        // checking it again.
        ASSERT_NE(demo, nullptr);
    }
    DemoController* demo = nullptr;
};

TEST_F(DemoSceneTest, LoadsCleanAndReactsToThePlayer) {
    for (const auto& l : Logs()) EXPECT_NE(l.type, LogType::Error) << l.text;

    ASSERT_TRUE(TestInput::Click("Canvas/Window/Play"));
    EXPECT_EQ(demo->clicks(), 1);
    EXPECT_NE(demo->counter->text.find("1"), std::string::npos);
    // Three frames catch the pop midway, with the scale above 1; the sixty below let it finish and
    // return to 1.
    Frames(3);
    EXPECT_GT(demo->burst->particleCount(), 20);
    EXPECT_GT(demo->play->transform()->localScale.x, 1.0f);  // the pop tween runs
    Frames(60);
    EXPECT_FLOAT_EQ(demo->play->transform()->localScale.x, 1.0f);

    ASSERT_TRUE(TestInput::Type("Canvas/Window/NameField", "小明"));
    EXPECT_NE(demo->greeting->text.find("小明"), std::string::npos);

    ASSERT_TRUE(TestInput::Click("Canvas/Window/Music"));
    ASSERT_FALSE(audio->voices().empty());
    EXPECT_EQ(audio->voices().front().clip, "Sounds/背景");
    EXPECT_TRUE(audio->voices().front().loop);
    EXPECT_TRUE(demo->music->isOn());
}

TEST_F(DemoSceneTest, DrawsThePlayButtonWhereItIs) {
    auto out = render::FrameRenderer::CreateOffscreen(540, 960);
    out->Render();
    // Left part of the green play button (beside its label).
    Vector2 s = TestInput::ScreenCenterOf(demo->play->gameObject());
    // Screen coordinates are 1080x1920 with y upwards, the image is half that size with y
    // downwards. A centre of (540, 480) is therefore read at x = (540 - 170) / 2 = 185 and y =
    // (1920 - 480) / 2 = 720.
    auto p = out->PixelAt(int((s.x - 170) / 2), int((1920 - s.y) / 2));
    EXPECT_GT(p.g, p.r + 40);
    EXPECT_GT(p.g, p.b + 40);
}

}  // namespace
}  // namespace engine::ui::demo
