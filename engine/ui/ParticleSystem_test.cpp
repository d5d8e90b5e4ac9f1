/*
 * Drives a single burst emitter step by step or in whole frames and checks what can be seen from
 * outside: particle counts, speeds, blended colours and the play state. The fixture hands out a
 * system that is stopped and empty, so each test adjusts its fields first and then calls Play.
 * Calling Simulate directly gives exact time steps, while the random number test runs real frames
 * through the fixture.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/Random.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui {
namespace {

class ParticleTest : public testing::UiTest {
protected:
    ParticleSystem* MakeBurst() {
        auto* ps = GameObject::Create("Pop")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(true);  // it started when it was added, as playOnAwake was on then
        ps->duration = 0.2f;
        ps->startLifetime = MinMaxCurve(0.5f, 0.8f);
        ps->startSpeed = MinMaxCurve(100, 200);
        // One cycle at time 0, so all 30 particles appear in the first step after Play.
        ps->bursts = {Burst{0, 30, 1, 0}};
        return ps;
    }
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeAndThenTheSystemStops) {
    ParticleSystem* ps = MakeBurst();
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    ps->Simulate(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    for (auto& p : ps->particles()) {
        float speed = p.velocity.magnitude();
        EXPECT_GE(speed, 100 - 1e-3f);
        EXPECT_LE(speed, 200 + 1e-3f);
    }
    for (int i = 0; i < 39; ++i) ps->Simulate(1 / 60.0f);  // 0.65 s: the shorter lives are over
    EXPECT_LT(ps->particleCount(), 30);
    EXPECT_GT(ps->particleCount(), 0);
    // With these, 60 steps or 1.0 s have run, past the longest lifetime of 0.8 s.
    for (int i = 0; i < 20; ++i) ps->Simulate(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    // Played again, it bursts again.
    ps->Play();
    ps->Simulate(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, EffectsDoNotTouchTheGameRandomNumbers) {
    Random::InitState(99);
    ParticleSystem* ps = MakeBurst();
    ps->rateOverTime = 100;
    ps->looping = true;
    ps->Play();
    Frames(30);
    int fromGame = Random::Range(0, 1 << 30);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1 << 30), fromGame);
    // More than one burst's 30 shows that emission really ran, so the equal numbers above mean
    // something.
    EXPECT_GT(ps->particleCount(), 30);
}

TEST_F(ParticleTest, OverLifetimeBlendsAndDeactivationClears) {
    ParticleSystem* ps = MakeBurst();
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->endColor = Color(1, 1, 1, 0);
    ps->startSize = MinMaxCurve(40);
    ps->endSize = 0.5f;
    ps->Play();
    ps->Simulate(0.001f);
    ParticleSystem::Particle p = ps->particles()[0];
    // Halfway through life, alpha goes 1 to 0 and gives 0.5, and the size factor goes 1 to 0.5 and
    // gives 0.75, so 40 becomes 30. The particle is a copy, so the system keeps its own age.
    p.age = p.lifetime / 2;
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-5);
    EXPECT_NEAR(ps->ColorOf(p).g, 0.5f, 1e-5);
    EXPECT_NEAR(ps->SizeOf(p), 30, 1e-4);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->playOnAwake = true;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace engine::ui
