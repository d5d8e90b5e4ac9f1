/*
 * Exercises AudioSource against the silent backend, whose call list and open voices show what the
 * source asked for. The fixture builds a new source and three clips of known length for each test,
 * and the tests move the clock by hand with Advance or run a whole frame with Frames. Checks read
 * the backend for voices and the source for its state and time, so the two sides have to agree.
 */
#include "engine/audio/AudioSource.h"

#include "tests/support/UiTestSupport.h"

namespace engine {
namespace {

using Kind = NullAudioBackend::Kind;

class AudioSourceTest : public ui::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        source = GameObject::Create("SoundMan")->AddComponent<AudioSource>();
        // The lengths drive the tests: steps of a few tenths of a second outrun the click and the
        // coin, while the ten-second music outlasts every step.
        music = AudioClip::Create("Sounds/背景", 10);
        click = AudioClip::Create("Sounds/按钮", 0.25f);
        coin = AudioClip::Create("Sounds/coin", 0.5f);
    }
    int Playing() const { return int(audio->voices().size()); }
    AudioSource* source = nullptr;
    AudioClipPtr music, click, coin;
};

TEST_F(AudioSourceTest, PlayReplacesWhatTheSourceWasPlaying) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->clip = click;
    source->loop = false;
    source->Play();
    // The music's Play, its Stop, then the click's Play: the old voice ends before the new one
    // starts.
    ASSERT_EQ(audio->calls().size(), 3u);
    EXPECT_EQ(audio->calls()[1].kind, Kind::Stop);
    EXPECT_EQ(audio->calls()[1].clip, "Sounds/背景");
    EXPECT_EQ(audio->played(), (std::vector<std::string>{"Sounds/背景", "Sounds/按钮"}));
    EXPECT_EQ(Playing(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipAtTheScaledVolume) {
    source->clip = music;
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(coin, 0.5f);
    source->PlayOneShot(nullptr);  // a missing clip plays nothing
    EXPECT_EQ(Playing(), 2);
    // Volume 0.8 times scale 0.5 gives 0.4. The null clip made no call, so the last one is still
    // the coin's.
    EXPECT_NEAR(audio->calls().back().volume, 0.4f, 1e-6);
    EXPECT_EQ(source->clip, music);
    // The one-shot ends by itself; the clip goes on.
    source->Advance(0.6f);
    EXPECT_EQ(Playing(), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.6f, 1e-5);
}

TEST_F(AudioSourceTest, ClipsEndOrLoopAndStartWhereTheyAreTold) {
    source->clip = click;
    source->set_time(0.1f);
    source->Play();
    EXPECT_NEAR(audio->calls().back().startTime, 0.1f, 1e-6);
    source->Advance(0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->Advance(0.1f);  // 0.3 > 0.25
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Playing(), 0);
    // Ending by itself rewinds the source, so the time is 0 and not the 0.3 it had reached.
    EXPECT_EQ(source->time(), 0);

    source->loop = true;
    source->Play();  // the start time was used up: from 0
    EXPECT_EQ(audio->calls().back().startTime, 0);
    source->Advance(0.3f);
    EXPECT_TRUE(source->isPlaying());
    // 0.3 s into a 0.25 s loop wraps round to 0.05.
    EXPECT_NEAR(source->time(), 0.05f, 1e-5);
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndUnPauseGoesOn) {
    source->clip = music;
    source->Play();
    source->Advance(2);
    source->PlayOneShot(click);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->Advance(5);
    EXPECT_NEAR(source->time(), 2, 1e-5);
    EXPECT_EQ(source->oneShotCount(), 1);  // paused with it
    for (auto& v : audio->voices()) EXPECT_TRUE(v.paused) << v.clip;
    source->UnPause();
    source->Advance(1);
    EXPECT_NEAR(source->time(), 3, 1e-5);
    // The music switch turned on again restarts the loop from the top.
    source->set_time(0);
    source->Play();
    EXPECT_EQ(source->time(), 0);
    // The old music voice was replaced, and the 0.25 s click ran out during the 1 s step after
    // UnPause.
    EXPECT_EQ(audio->voices().size(), 1u);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipAndTheSourceCleansUp) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(AudioClip::Load("Sounds/no such sound"), nullptr);
    EXPECT_TRUE(Logged("no sound \"Sounds/no such sound\""));

    source->clip = music;
    source->Play();
    source->volume = 0.3f;
    source->mute = false;
    // volume is a plain field, so setting it calls nothing; the frame run here carries it to the
    // backend.
    Frames(1);
    EXPECT_EQ(audio->calls().back().kind, Kind::Volume);
    EXPECT_NEAR(audio->voices()[0].volume, 0.3f, 1e-6);
    // Assigning another clip stops the old one.
    source->clip = click;
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Playing(), 0);

    source->clip = music;
    source->Play();
    source->PlayOneShot(coin);
    // The music and the coin are both sounding here, so no voices left means the one-shots end
    // with the object too.
    DestroyImmediate(source->gameObject());
    EXPECT_EQ(Playing(), 0);
}

TEST_F(AudioSourceTest, GeneratedSoundsLoadByName) {
    AudioClipPtr c = AudioClip::Load("Sounds/按钮");
    ASSERT_TRUE(c) << "the build generates the sounds before the tests";
    EXPECT_GT(c->length, 0.02f);
    EXPECT_LT(c->length, 3.0f);
    EXPECT_GT(c->frequency, 8000);
}

}  // namespace
}  // namespace engine
