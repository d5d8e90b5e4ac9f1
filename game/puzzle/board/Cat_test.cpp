/*
 * Runs tiles on small boards inside the loaded main scene and steps time by hand in 0.02 s frames.
 * Boards are written as strings, one per row, with the last string on the bottom row 9. The tests
 * follow a tile's look, its pop and return to the pool, and the release of waiting tiles, and end
 * with the intro that creates the full board.
 */
#include "game/puzzle/board/Cat.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/puzzle/effects/ScoreAnimScript.h"
#include "game/puzzle/effects/TextAnimScript.h"
#include "tests/support/PuzzleTest.h"

class CatTest : public testsupport::PuzzleTest {
protected:
    // The base fixture is set up first, then the main scene, so each test starts with both in
    // place.
    void SetUp() override {
        PuzzleTest::SetUp();
        LoadMain();
    }
};

TEST_F(CatTest, SpriteAndParticleFollowTheColour) {
    auto show = SetBoard({"012345"});
    for (int c = 0; c < 6; ++c) {
        Cat* t = show->TileAt(P(c, 9));
        EXPECT_EQ(t->img->sprite->name, std::string("Sprites1/") + Cat::kColorLetters[c]);
        ASSERT_TRUE(t->renderer);
        EXPECT_EQ(t->renderer->material.mainTexture->name, "Sprites1/star");
        // The burst is drawn in the tile's own tint, fully opaque.
        EXPECT_EQ(t->renderer->material.color, Cat::kParticleColors[c]);
        // A tint with zero alpha would leave the burst invisible while its colour channels still
        // matched.
        EXPECT_EQ(t->renderer->material.color.a, 1);
    }
    Cat* t = show->TileAt(P(0, 9));
    t->ChangeColor(4);
    EXPECT_EQ(t->color, 4);
    EXPECT_EQ(t->renderer->material.color, Cat::kParticleColors[4]);
}

TEST_F(CatTest, PopShowsTheParticleUnlessLeavingAndTheTileReturnsToThePool) {
    auto show = SetBoard({"01"});
    Cat* a = show->TileAt(P(0, 9));
    Cat* b = show->TileAt(P(1, 9));
    // Kept before the pop because Dispose clears the tile's own reference to its particle.
    engine::Transform* pa = a->particle.get();
    engine::Transform* pb = b->particle.get();
    const int coins = game()->coinCount();
    // Both pops have no delay and no score and differ only in the last argument, so differences in
    // particle and coins come from leaving.
    a->DelayPop(0, 0, nullptr, false, -1, false);
    b->DelayPop(0, 0, nullptr, false, -1, true);
    Frames(2, 0.02f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(pa->gameObject()->activeSelf());
    EXPECT_TRUE(pa->gameObject()->GetComponent<engine::ui::ParticleSystem>()->isPlaying());
    EXPECT_EQ(pa->anchoredPosition, a->transform()->anchoredPosition);
    EXPECT_FALSE(pb->gameObject()->activeSelf()) << "leaving: no particle";
    EXPECT_EQ(game()->coinCount(), coins + 10) << "an unscored tile brings 10 coins, a leaving one none";
    // Back to the pools after the particle's time.
    Frames(60, 0.02f);
    EXPECT_EQ(show->pools->Pool.size(), 2u);
    // The pool parks a returned particle at this spot, away from the tile.
    EXPECT_EQ(pa->anchoredPosition, (engine::Vector2{-2000, -2000}));
    EXPECT_EQ(a->img->color, engine::Color::white());
    // The next board takes the pooled tiles first.
    EXPECT_EQ(show->DeCatPool(), a);
}

TEST_F(CatTest, TheLastTileOfAMoveReleasesTheTilesWaitingForIt) {
    // The 1 rests in row 7 on two 0 tiles, which form the group popped from row 9.
    auto show = SetBoard({"1", "0", "0"});
    Cat* top = show->TileAt(P(0, 7));
    show->Pop(P(0, 9));
    EXPECT_TRUE(top->isStopMove);
    Frames(2, 0.02f);
    EXPECT_TRUE(top->isStopMove) << "the second tile has not popped yet";
    // Five frames, 0.1 s, have now passed, enough for the second tile to pop and clear the flag.
    Frames(3, 0.02f);
    EXPECT_FALSE(top->isStopMove);
}

TEST_F(CatTest, TheIntroShowsLevelAndTargetAndStartsTheBoard) {
    game()->SetCount(PrefsType::level, 2);
    game()->targetScore = 3000;
    game()->ToGamePanel();
    engine::GameObject* intro = engine::Instantiate(game()->textAnimObj);
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->name, "textAnimObj");
    auto* anim = intro->GetComponent<TextAnimScript>();
    Frames(1, 0.02f);
    EXPECT_EQ(anim->txtLevel->text, "Level 2");
    EXPECT_EQ(anim->txtTargetScore->text, "Target 3000");
    EXPECT_GT(anim->txtLevel->transform()->anchoredPosition.x, 540) << "starts off the right edge";
    // In 0.25 + 0.25 s, a hold of 0.75 s and 0.25 s out.
    Frames(50, 0.02f);
    // After 51 frames, 1.02 s, both texts are within the hold, which lasts from 0.5 to 1.25 s.
    EXPECT_FLOAT_EQ(anim->txtLevel->transform()->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(anim->txtTargetScore->transform()->anchoredPosition.x, 0);
    // Frame 73 is at 1.46 s, just short of the 1.5 s total; the four frames after it reach 1.54 s.
    Frames(22, 0.02f);
    EXPECT_EQ(game()->starsShow, nullptr);
    Frames(4, 0.02f);
    EXPECT_FALSE(engine::GameObject::Find("textAnimObj"));
    ASSERT_TRUE(game()->starsShow);
    EXPECT_EQ(game()->starsShow->TileCount(), 100);
}
