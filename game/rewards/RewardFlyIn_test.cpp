// The fly-ins of both reward managers: icons beside the target, their
// landings, the end action's time, overlapping flights and a target gone.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/RedPacketRedMoveManager.h"
#include "tests/support/EngineTest.h"

namespace {

class RewardFlyInTest : public testsupport::EngineTest {
protected:
    // The target hangs under "bar" and not straight under the canvas, because a flight makes its
    // icons siblings of the target and Icons() counts them there. Both links capture this fixture;
    // the target link reads the Ref at each call, so it gives null once the panel is destroyed.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        bar = engine::GameObject::Create("bar", canvas->transform());
        bar->transform()->anchoredPosition = {-200, 700};
        target = engine::GameObject::Create("panel", bar->transform());
        target->AddComponent<engine::ui::Image>();
        target->transform()->sizeDelta = {300, 90};
        Abroad2RedMoveManager::links.target = [this](AbroadMoveType) {
            return target ? target->transform() : nullptr;
        };
        Abroad2RedMoveManager::links.landed = [this] { ++landed; };
    }
    int Icons(const char* name) const {
        int n = 0;
        if (bar)
            for (int i = 0; i < bar->transform()->childCount(); ++i)
                if (bar->transform()->GetChild(i)->gameObject()->name == name) ++n;
        return n;
    }
    // Frames of 1/100 s until `n` icons have landed.
    void RunToLanding(int n) {
        // The limit of 5 s makes a landing that doesn't come fail the test's checks instead of
        // looping forever.
        while (landed < n && elapsed < 5) {
            Frames(1, 0.01f);
            elapsed += 0.01f;
        }
    }
    // Frames of 1/100 s until `seconds` have passed since the start.
    void RunTo(float seconds) {
        // The added half frame absorbs the rounding of summed 0.01f steps: RunTo(0.35f) stops
        // after 35 frames whether the sum lies just under or just over 0.35.
        while (elapsed + 0.005f < seconds) {
            Frames(1, 0.01f);
            elapsed += 0.01f;
        }
    }

    engine::Ref<engine::GameObject> bar, target;
    int landed = 0;
    float elapsed = 0;
};

TEST_F(RewardFlyInTest, WithNoPanelTheEndActionRunsAtOnceAndNothingFlies) {
    Abroad2RedMoveManager::links.target = nullptr;
    int ended = 0;
    Abroad2RedMoveManager::Instance()->AddGold([&] { ++ended; });
    Abroad2RedMoveManager::Instance()->AddMoney([&] { ++ended; });
    RedPacketRedMoveManager::Instance()->AddGold({0, 0, 0}, [&] { ++ended; });
    // Checked before a frame has run, so the three end actions must have been called inside
    // AddGold and AddMoney themselves.
    EXPECT_EQ(ended, 3);
    Frames(30);
    EXPECT_EQ(Icons("Gold") + Icons("Money"), 0);
    EXPECT_FALSE(engine::GameObject::Find("Gold"));
}

TEST_F(RewardFlyInTest, FiveIconsFlyInTurnAndTheEndActionFollowsTheLastLaunchBy1_5s) {
    Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance();
    ASSERT_TRUE(fly->Gold) << "the template's sprite";
    fly->startPosition = {100, -400, 0};
    int ended = 0;
    fly->AddGold([&] { ++ended; });
    RunTo(0.35f);
    // Each launch waits 0.1 s first, so icons start at about 0.1, 0.2 and 0.3 s.
    EXPECT_EQ(Icons("Gold"), 3) << "one every 0.1 s, beside the target";
    engine::Transform* first = nullptr;
    for (int i = 0; i < bar->transform()->childCount(); ++i)
        if (bar->transform()->GetChild(i)->gameObject()->name == "Gold") {
            first = bar->transform()->GetChild(i);
            break;
        }
    ASSERT_TRUE(first);
    EXPECT_LT(first->localScale.x, 1.0f) << "shrinking";
    EXPECT_EQ(first->localEulerAngles.z, 0);
    RunTo(1.0f);
    // The fifth launch is at 0.5 s and the first landing at 1.6 s, so at 1.0 s the whole flight is
    // in the air.
    EXPECT_EQ(Icons("Gold"), 5);
    EXPECT_EQ(landed, 0);
    RunToLanding(1);
    EXPECT_NEAR(elapsed, 1.6f, 0.03f) << "the first lands 1.5 s after its launch";
    // The throb is only created by the landing; one more frame lets it move the scale off 1.
    Frames(1, 0.01f);
    elapsed += 0.01f;
    EXPECT_GT(target->transform()->localScale.x, 1.0f) << "the target throbs";
    // The end is due at 0.5 + 1.5 = 2.0 s, and the checks at 1.95 and 2.1 s close in on it from
    // both sides.
    RunTo(1.95f);
    EXPECT_EQ(ended, 0);
    RunTo(2.1f);
    EXPECT_EQ(ended, 1) << "1.5 s after the fifth launch";
    EXPECT_EQ(landed, 5);
    EXPECT_EQ(Icons("Gold"), 0) << "every icon gone as it landed";
    RunTo(2.3f);
    EXPECT_FLOAT_EQ(target->transform()->localScale.x, 1.0f);
}

TEST_F(RewardFlyInTest, OverlappingFlightsEachRunTheirOwnEndActionAndShareTheThrob) {
    Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance();
    std::vector<std::string> ended;
    fly->startPosition = {0, -300, 0};
    fly->AddMoney([&] { ended.push_back("money"); });
    // A second flight sets the shared fields anew before the first has landed.
    fly->startPosition = {300, -300, 0};
    fly->AddGold([&] { ended.push_back("gold"); });
    RunTo(0.15f);
    EXPECT_EQ(Icons("Money"), 1);
    EXPECT_EQ(Icons("Gold"), 1);
    RunToLanding(1);
    // Both flights began in the same frame, so their first icons land together and RunToLanding(1)
    // returns with two.
    ASSERT_EQ(landed, 2) << "both first icons landed in this frame";
    EXPECT_TRUE(fly->scale.Playing(target->transform()));
    // Kill returns how many tweens it ended on the target; a second one would mean that the second
    // landing had not seen the running throb.
    EXPECT_EQ(engine::DOTween::Kill(target->transform()), 1) << "one throb for two landings";
    RunTo(2.2f);
    // Both flights end at about the same time and their order is not under test, so the names are
    // sorted.
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<std::string>{"gold", "money"}));
}

TEST_F(RewardFlyInTest, AFlightWhoseTargetGoesEndsOnTime) {
    int ended = 0;
    RedPacketRedMoveManager::goldPanel = [this] { return target ? target->transform() : nullptr; };
    RedPacketRedMoveManager::Instance()->AddGold({0, 0, 0}, [&] { ++ended; });
    RunTo(0.25f);
    // Launched at 0.1 and 0.2 s. They are children of the bar, so destroying the panel leaves them
    // flying.
    EXPECT_EQ(Icons("Gold"), 2);
    engine::Destroy(target.get());
    RunTo(0.6f);
    EXPECT_EQ(Icons("Gold"), 2) << "no icon after the target went";
    RunTo(1.75f);
    EXPECT_EQ(ended, 0);
    RunTo(1.9f);
    // The launch due at 0.3 s finds the target gone and breaks off; 0.3 + 1.5 gives 1.8 s, between
    // the two checks.
    EXPECT_EQ(ended, 1) << "1.5 s after the break";
}

TEST_F(RewardFlyInTest, TheDomesticFlightSendsFiveToNineIcons) {
    RedPacketRedMoveManager::goldPanel = [this] { return target->transform(); };
    RedPacketRedMoveManager::Instance()->AddGold({0, -500, 0}, nullptr);
    // Nine icons need 0.9 s to launch and the first lands at 1.6 s, so at 1.2 s the children
    // counted are the full flight.
    RunTo(1.2f);
    EXPECT_GE(Icons("Gold"), 5);
    EXPECT_LE(Icons("Gold"), 9);
}

}  // namespace
