/*
 * Checks how an ad request reports its outcome through the return value, the failure counter, the
 * tip text and the callbacks. The first test installs no fake adapter; the second installs one
 * whose videos stay open until CloseLast, so it can tell what happens on showing from what happens
 * on closing.
 */
#include "game/puzzle/PuzzleADManager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frame/TipsManager.h"
#include "game/i18n/GameLanguageLocalizationManager.h"
#include "tests/support/FakeAdAdapter.h"
#include "tests/support/PuzzleTest.h"

namespace {

class PuzzleADManagerTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        LoadMain();
    }
    std::string Toast() { return TipsManager::Instance()->tips->text; }
};

TEST_F(PuzzleADManagerTest, WithoutAVideoOnlyTheTipIsShownAndOnlyWhenAsked) {
    auto* ads = PuzzleADManager::Instance();
    bool called = false;
    // The last argument decides whether a failure is told to the player; with false neither the
    // counter nor the tip moves.
    EXPECT_FALSE(ads->ShowRewardVideo("Card", [&] { called = true; }, false));
    EXPECT_EQ(ads->failedShowCount, 0);
    EXPECT_FALSE(TipsManager::Instance()->tipIsPlaying);

    EXPECT_FALSE(ads->ShowRewardVideo("GianProp", [&] { called = true; }, true));
    EXPECT_EQ(ads->failedShowCount, 1);
    EXPECT_FALSE(called);
    EXPECT_EQ(Toast(), GameLanguage::GameLanguageLocalizationManager::Instance()->GetString("shipinshibai"));
    EXPECT_NE(Toast(), "String not found!");
}

TEST_F(PuzzleADManagerTest, AClosedVideoRunsTheCallbackThenThePriceCallbackAndResetsFailures) {
    auto* ads = PuzzleADManager::Instance();
    // Starts above zero so the reset can be seen; it comes with the show, before the close.
    ads->failedShowCount = 3;
    auto fake = testsupport::FakeAdAdapter::Install();
    fake->closeAtOnce = false;
    std::string order;
    EXPECT_TRUE(ads->ShowRewardVideoBase(
        "GamePass", [&] { order += "callback;"; }, [&](VeskGames::ad::AdInfo*) { order += "price;"; }, true));
    EXPECT_EQ(ads->failedShowCount, 0);
    EXPECT_EQ(order, "") << "nothing is paid before the video closes";
    fake->CloseLast();
    EXPECT_EQ(order, "callback;price;");
    EXPECT_TRUE(Logged("AdShowListener onClose onClose codeID:fake"));

    bool interstitial = false;
    EXPECT_TRUE(ads->ShowInterstitialVideo("pass", [&] { interstitial = true; }));
    fake->CloseLast();
    EXPECT_TRUE(interstitial);
    // With no ad ready the call returns false, even with a null callback.
    fake->ready = false;
    EXPECT_FALSE(ads->ShowImageInterstitialVideo("pass", nullptr));
}

}  // namespace
