// The coin display: count text and the icon's short bounce.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/puzzle/CoinPanel.h"
#include "tests/support/EngineTest.h"

namespace {

class CoinPanelTest : public testsupport::EngineTest {};

TEST_F(CoinPanelTest, ShowsCountAndBouncesIconOnceEvenWhenCalledAgainMidway) {
    engine::GameObject* go = engine::GameObject::Create("coins");
    engine::GameObject* icon = engine::GameObject::Create("icon");
    icon->transform()->SetParent(go->transform());
    auto* text = engine::GameObject::Create("count")->AddComponent<engine::ui::Text>();
    CoinPanel* panel = go->AddComponent<CoinPanel>();
    panel->coinCount = text;
    panel->coin = icon->transform();
    EXPECT_EQ(CoinPanel::Find(), panel);

    panel->setCoinCount(1234);
    EXPECT_EQ(text->text, "1234");
    Frames(6);  // 0.1 s: at the top of the bounce
    EXPECT_NEAR(icon->transform()->localScale.x, 1.2f, 0.03f);
    EXPECT_FLOAT_EQ(icon->transform()->localScale.z, 1);

    // A second change midway restarts the bounce from rest, never beyond 1.2.
    panel->setCoinCount(1244);
    EXPECT_EQ(text->text, "1244");
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, icon->transform()->localScale.x);
    }
    EXPECT_LE(peak, 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(icon->transform()->localScale.x, 1);
    EXPECT_FLOAT_EQ(icon->transform()->localScale.y, 1);
}

}  // namespace
