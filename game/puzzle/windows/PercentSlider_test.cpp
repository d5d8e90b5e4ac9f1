/*
 * Checks the bar's arithmetic and timing on a small prefab 600 wide and 40 high, so each expected
 * width is a share of 600. Every test starts from the stub that init leaves, then sets a value at
 * once or steps frames through a tween and compares width, label and action calls.
 */
#include "game/puzzle/windows/PercentSlider.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

class PercentSliderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No rectTransform is given, so Awake falls back to the bar's own node and takes 600 by 40
        // from it. The fill's 10 by 10 is replaced by init.
        WriteResource("Prefabs/TestBar.prefab", R"({
            "name": "Bar", "size": [600, 40],
            "components": [{"type": "PercentSlider", "len": "len", "percent": "percent"}],
            "children": [
                {"name": "len", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [10, 10]},
                {"name": "percent", "components": [{"type": "Text"}]}]
        })");
        bar = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/TestBar"))->GetComponent<PercentSlider>();
        bar->init();
    }
    float Width() const { return bar->len->sizeDelta.x; }
    const std::string& Label() const { return bar->percent->text; }

    PercentSlider* bar = nullptr;
};

TEST_F(PercentSliderTest, FullSizeIsReadAtCreationAndInitShowsTheStub) {
    EXPECT_FLOAT_EQ(bar->size.x, 600);
    EXPECT_FLOAT_EQ(bar->size.y, 40);
    EXPECT_FLOAT_EQ(Width(), 64);
    EXPECT_FLOAT_EQ(bar->len->sizeDelta.y, 50);
    EXPECT_FLOAT_EQ(bar->getClildLength(1, 4), 150);
    EXPECT_FLOAT_EQ(bar->getClildLength(0.25f), 150);
    EXPECT_FLOAT_EQ(bar->getClildLength(3, 0), 0) << "no maximum yet: an empty bar";
}

TEST_F(PercentSliderTest, WithoutAnimationTheFillAndTextChangeAtOnceAndTheActionIsNotCalled) {
    bar->isText = true;
    int calls = 0;
    bar->setLength(1, 2, false, [&] { ++calls; });
    EXPECT_FLOAT_EQ(Width(), 300);
    // The stub was 50 high; setting a length also changes the height to that of the bar.
    EXPECT_FLOAT_EQ(bar->len->sizeDelta.y, 40) << "the full height";
    EXPECT_EQ(Label(), "1/2");
    Frames(60);
    EXPECT_EQ(calls, 0);

    bar->isText = false;
    bar->setLength(3, 4, false);
    EXPECT_FLOAT_EQ(Width(), 450);
    EXPECT_EQ(Label(), "1/2") << "no text without isText";
}

TEST_F(PercentSliderTest, AnimatedFillTweensThenShowsTextAndCallsTheActionOnce) {
    bar->isText = true;
    int calls = 0;
    bar->setLength(3, 4, true, [&] { ++calls; }, 0.5f);
    // Starting the tween does not move the fill by itself; the width changes only as frames pass.
    EXPECT_FLOAT_EQ(Width(), 64);
    Frames(15);  // halfway
    EXPECT_GT(Width(), 64);
    EXPECT_LT(Width(), 450);
    EXPECT_EQ(Label(), "") << "the text follows the end of the fill";
    EXPECT_EQ(calls, 0);
    // With the 15 frames before, this makes 31, just past the 0.5 seconds of the fill at 60 frames
    // a second.
    Frames(16);
    EXPECT_FLOAT_EQ(Width(), 450);
    EXPECT_EQ(Label(), "3/4");
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(PercentSliderTest, SetPercentKeepsTheTextChoiceAndFillsInSixTenths) {
    bar->setPercent(1, 4, true, true);
    EXPECT_TRUE(bar->isText);
    Frames(34);  // 0.57 s
    EXPECT_LT(Width(), 150);
    // 37 frames in all are about 0.62 s, so the end falls between the two checks and pins the
    // duration to 0.6 s.
    Frames(3);
    EXPECT_FLOAT_EQ(Width(), 150);
    EXPECT_EQ(Label(), "1/4");
}

// A value set at once while a fill runs stays: the old tween must not
// finish over it or call its action.
TEST_F(PercentSliderTest, ASetWithoutAnimationStopsARunningFill) {
    int calls = 0;
    bar->setLength(1, 1, true, [&] { ++calls; }, 0.5f);
    Frames(10);
    bar->setLength(1, 3, false);
    Frames(60);
    // One third of 600. The stopped fill was heading for the full 600 and would have overwritten
    // this within the 60 frames.
    EXPECT_FLOAT_EQ(Width(), 200);
    EXPECT_EQ(calls, 0);
}

}  // namespace
