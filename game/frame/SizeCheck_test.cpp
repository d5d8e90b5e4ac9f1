/*
 * Gives one box known minimum and preferred sizes, then asks for its fitted size under several
 * pairs of fit modes.
 */
#include "game/frame/SizeCheck.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "tests/support/EngineTest.h"

namespace {

class SizeCheckTest : public testsupport::EngineTest {};

// Each axis follows its own fit mode: minimum size only for MinSize.
TEST_F(SizeCheckTest, EachAxisTakesTheSizeItsFitModeAsksFor) {
    using Fit = engine::ui::ContentSizeFitter::FitMode;
    engine::GameObject* go = engine::GameObject::Create("Box");
    auto* e = go->AddComponent<engine::ui::LayoutElement>();
    // All four sizes differ, so a mixed-up axis or mode changes the result: MinSize across and
    // PreferredSize down must give 50 by 80.
    e->minWidth = 50;
    e->preferredWidth = 120;
    e->minHeight = 30;
    e->preferredHeight = 80;
    auto* fitter = go->AddComponent<engine::ui::ContentSizeFitter>();
    struct Case {
        Fit h, v;
        float w, hgt;
    } cases[] = {
        {Fit::MinSize, Fit::PreferredSize, 50, 80},
        {Fit::PreferredSize, Fit::MinSize, 120, 30},
        {Fit::Unconstrained, Fit::Unconstrained, 120, 80},
    };
    // The same fitter is changed for each case, which works because each call rebuilds the layout
    // before measuring.
    for (const Case& c : cases) {
        fitter->horizontalFit = c.h;
        fitter->verticalFit = c.v;
        engine::Vector2 s = SizeCheck::GetContentSizeFitterPreferredSize(go->transform(), fitter);
        EXPECT_FLOAT_EQ(s.x, c.w);
        EXPECT_FLOAT_EQ(s.y, c.hgt);
    }
}

}  // namespace
