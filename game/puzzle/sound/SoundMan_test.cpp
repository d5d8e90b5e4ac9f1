// The two sound players: switch rules, volumes, missing clips, and the
// single registered instance that outlives scene loads.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Handheld.h"
#include "game/puzzle/sound/SoundLoopMan.h"
#include "game/puzzle/sound/SoundMan.h"
#include "tests/support/PuzzleTest.h"

namespace {

using engine::NullAudioBackend;

// Runs both players against an audio backend that records calls instead of sounding. SetUp
// provides the clips the tests name, so a name outside that list, such as "nosuch", stands for a
// missing clip.
class SoundPlayersTest : public testsupport::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        WriteSounds({"按钮", "item_click", "coin", "coin1", "背景", "stageClear"});
    }
    // Points into the recorded calls, so read the result before clearing them or playing more.
    // One-shots are recorded as Play too; null means that nothing has played.
    const NullAudioBackend::Call* LastPlay() const {
        const NullAudioBackend::Call* last = nullptr;
        for (auto& c : audio->calls())
            if (c.kind == NullAudioBackend::Kind::Play) last = &c;
        return last;
    }
};

TEST_F(SoundPlayersTest, EffectsOffSilencesEffectsButNotMusic) {
    SoundMan* fx = SoundMan::Get();
    SoundLoopMan* music = SoundLoopMan::Get();
    ASSERT_TRUE(fx && music);
    // With the switch off both entry points must return before touching the source, and "coin"
    // gets no exemption: its special case concerns volume only.
    fx->setKeypadTone(false);
    fx->Play("按钮", 1, 0);
    fx->PlayOneShot("item_click", 1);
    fx->PlayOneShot("coin", 1);
    EXPECT_TRUE(audio->played().empty());

    // The music switch is on by default, yet SetState(true) starts the track anyway, which makes
    // it a simple way to show that music ignores the effects switch.
    music->SetState(true);
    EXPECT_EQ(Played("背景"), 1);

    fx->setKeypadTone(true);
    fx->Play("按钮", 1, 0);
    EXPECT_EQ(Played("按钮"), 1);
}

TEST_F(SoundPlayersTest, MusicOffPausesAndOnRestartsBackgroundFromStart) {
    SoundLoopMan* music = SoundLoopMan::Get();
    // Volume 0.4 and start 1.5 differ from the 1 and 0 expected at the end, so the last checks
    // fail if SetState(true) leaves either one unreset.
    music->Play("stageClear", 0.4f, 1.5f);  // another loop, partway in
    ASSERT_EQ(Played("stageClear"), 1);
    music->SetState(false);
    ASSERT_FALSE(audio->voices().empty());
    EXPECT_TRUE(audio->voices().back().paused);

    // While off, Play is ignored; one-shots still sound.
    music->Play("背景", 1, 0);
    EXPECT_EQ(Played("背景"), 0);
    music->PlayOneShot("coin1", 1);
    EXPECT_EQ(Played("coin1"), 1);

    music->SetState(true);
    // The newest play is the restart, not the "coin1" one-shot before it, so clip, loop, volume
    // and start time all describe what SetState(true) did.
    const NullAudioBackend::Call* play = LastPlay();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->clip, "Sounds/背景");
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(play->volume, 1);
    EXPECT_FLOAT_EQ(play->startTime, 0);
    EXPECT_TRUE(music->isBgMusic);
}

TEST_F(SoundPlayersTest, OneShotVolumeCoinAlwaysFull) {
    struct Case {
        const char* name;
        float scale;
        float expected;
    };
    // Scale 0 shows that "coin" ignores even a muting scale, and "coin1" shows that a shared
    // prefix is not enough for the exemption.
    for (Case c : {Case{"coin", 0.2f, 1}, Case{"coin", 0, 1}, Case{"coin1", 0.5f, 0.5f}, Case{"item_click", 0.3f, 0.3f}}) {
        // Cleared for each case; otherwise a one-shot that failed to play would be hidden by the
        // call of the case before.
        audio->ClearCalls();
        SoundMan::Get()->PlayOneShot(c.name, c.scale);
        const NullAudioBackend::Call* play = LastPlay();
        ASSERT_NE(play, nullptr) << c.name;
        EXPECT_EQ(play->clip, std::string("Sounds/") + c.name);
        EXPECT_FLOAT_EQ(play->volume, c.expected) << c.name << " at " << c.scale;
    }
}

// Both players and both ways of playing pass the loaded clip on without a check of their own, so
// each combination is tried with a name that has no file.
TEST_F(SoundPlayersTest, MissingClipPlaysNothing) {
    SoundMan::Get()->Play("nosuch", 1, 0);
    SoundMan::Get()->PlayOneShot("nosuch", 1);
    SoundLoopMan::Get()->Play("nosuch", 1, 0);
    SoundLoopMan::Get()->PlayOneShot("nosuch", 1);
    EXPECT_TRUE(audio->played().empty());
}

TEST_F(SoundPlayersTest, VibratesOnlyWithShakeOn) {
    SoundMan* fx = SoundMan::Get();
    fx->ShakePlay();
    // The count is cumulative: 1 after the first call, still 1 with shake off, then 2 once shake
    // is on again.
    EXPECT_EQ(engine::Handheld::vibrationCount(), 1);
    fx->setShake(false);
    fx->ShakePlay();
    EXPECT_EQ(engine::Handheld::vibrationCount(), 1);
    // The effects switch does not govern vibration.
    fx->setShake(true);
    fx->setKeypadTone(false);
    fx->ShakePlay();
    EXPECT_EQ(engine::Handheld::vibrationCount(), 2);
}

TEST_F(SoundPlayersTest, FirstRegistersPlacedAndSurvivesSceneLoad) {
    SoundMan* fx = SoundMan::Get();
    SoundLoopMan* music = SoundLoopMan::Get();
    EXPECT_EQ(fx->gameObject()->name, "SoundMan");
    EXPECT_EQ(music->gameObject()->name, "SoundLoopMan");
    for (engine::Transform* t : {fx->transform(), music->transform()}) {
        auto p = t->localPosition();
        EXPECT_FLOAT_EQ(p.x, 0);
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(p.z, -10);
    }

    // Later duplicates stay unregistered and silent.
    engine::GameObject* dupGo = engine::GameObject::Create("SoundMan");
    // The duplicate gets a real AudioSource, so its silence can only come from source_ staying
    // null when RegisterSoundPlayer refuses it, not from a missing component.
    dupGo->AddComponent<engine::AudioSource>();
    SoundMan* dup = dupGo->AddComponent<SoundMan>();
    engine::GameObject* dupLoopGo = engine::GameObject::Create("SoundLoopMan");
    dupLoopGo->AddComponent<engine::AudioSource>();
    dupLoopGo->AddComponent<SoundLoopMan>();
    EXPECT_EQ(SoundMan::instance.get(), fx);
    EXPECT_EQ(SoundLoopMan::Get(), music);
    dup->Play("按钮", 1, 0);
    EXPECT_EQ(Played("按钮"), 0);

    // The same pointers after the load show that DontDestroyOnLoad kept the players; a rebuilt
    // player would be a different object.
    LoadMain();
    Frames(2);
    EXPECT_EQ(SoundMan::Get(), fx);
    EXPECT_EQ(SoundLoopMan::Get(), music);
    fx->Play("按钮", 1, 0);
    EXPECT_EQ(Played("按钮"), 1);
}

TEST_F(SoundPlayersTest, CopiesSwitchesFromController) {
    GameManager* g = LoadMain();
    ASSERT_NE(g, nullptr);
    // A player that already exists took its switches in Awake and will not read them again.
    // Destroying it at once empties the static Ref, so the next Get() builds a player that sees
    // the values set below.
    if (SoundMan::instance) engine::DestroyImmediate(SoundMan::instance->gameObject());
    ASSERT_FALSE(SoundMan::instance);
    g->bgMusic = false;
    g->shake = false;
    g->keypadTone = true;
    SoundMan* fx = SoundMan::Get();
    EXPECT_FALSE(fx->bgMusic);
    EXPECT_FALSE(fx->shake);
    EXPECT_TRUE(fx->keypadTone);
}

}  // namespace
