// Where the native ad goes: the template's rectangle in screen pixels,
// origin top left, on screens taller and wider than the reference.
#include "game/ads/NativeADSizeCalc.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Screen;
using VeskGames::ad::NativeADSizeCalc;

class NativeADSizeCalcTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        Screen::SetResolution(1080, 1920);
        EngineTest::TearDown();
    }
};

TEST_F(NativeADSizeCalcTest, TheTemplatePlacesTheAdOnEveryScreen) {
    // The template: 900 x 750 canvas units, centred, 300 below the middle.
    struct Row {
        int width, height;
        float match;  // 0: the canvas follows the width, 1: the height
        int adWidth, adHeight, left, top, centredLeft, topOf750;
    } rows[] = {
        {1080, 2400, 0, 900, 750, 90, 1125, 90, 1125},  // 2.22: tall
        {1080, 1350, 1, 632, 527, 224, 622, 90, 622},   // 1.25: wide; scale 1350 / 1920
        {1080, 1920, 0, 900, 750, 90, 885, 90, 885},    // the reference
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
        engine::Engine::Reset();
        Screen::SetResolution(r.width, r.height);
        NativeADSizeCalc* calc = NativeADSizeCalc::Instance();
        ASSERT_TRUE(calc && calc->canvasScaler);
        EXPECT_EQ(calc->canvasScaler->matchWidthOrHeight, r.match);
        EXPECT_EQ(calc->GetNaiveWidth(), r.adWidth);
        EXPECT_EQ(calc->GetNativeHeight(), r.adHeight);
        EXPECT_EQ(calc->GetNativeLeft(), r.left);
        EXPECT_EQ(calc->GetNativeTop(), r.top);
        EXPECT_EQ(calc->GetNativeLeft(900), r.centredLeft);
        EXPECT_EQ(calc->GetNativeTop(750), r.topOf750);
        EXPECT_EQ(NativeADSizeCalc::Instance(), calc) << "one per process";
    }
    EXPECT_EQ(NativeADSizeCalc::MatchFor(1000, 1349), 1.0f);
    EXPECT_EQ(NativeADSizeCalc::MatchFor(1000, 1350), 0.0f) << "1.35 itself matches the width";
    EXPECT_FALSE(Logged(NativeADSizeCalc::kPlaceError));

    // A template moved off the screen is logged and still answered.
    NativeADSizeCalc::Instance()->adRect->anchoredPosition = {0, 5000};
    EXPECT_EQ(NativeADSizeCalc::Instance()->GetNativeLeft(), 90);
    EXPECT_TRUE(Logged(NativeADSizeCalc::kPlaceError));
}

}  // namespace
