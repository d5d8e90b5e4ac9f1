/*
 * Runs the SDL_mixer backend through both outcomes of opening a device: a driver name that cannot
 * open, and SDL's dummy driver held back by a promise, so the test decides when the worker may go
 * on. The driver variable is set before Open and put back only after WaitForDevice, because the
 * worker thread reads it. The dummy test skips itself when the sounds or the driver are absent.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// The driver the worker opens with; the old value comes back after the
// device is settled (the worker reads it).
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied, since setenv may invalidate the pointer getenv returned. had_ marks a variable
        // that existed; otherwise the destructor removes it again.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) keep_ = old, had_ = true;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_)
            setenv("SDL_AUDIODRIVER", keep_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string keep_;
    bool had_ = false;
};

TEST(SdlMixerBackend, FailsSoftWhenNoDeviceOpens) {
    AudioDriver driver("no-such-driver");
    auto b = SdlMixerBackend::Open();
    ASSERT_NE(b, nullptr);
    // Without this wait the device could still be Opening, and Play would hand out a real voice id
    // instead of 0.
    b->WaitForDevice();
    EXPECT_EQ(b->device(), SdlMixerBackend::Device::Failed);
    AudioClipPtr click = AudioClip::Load("Sounds/按钮");
    if (click) {
        EXPECT_EQ(b->Play(*click, 1, false, 0), 0);
    }
}

TEST(SdlMixerBackend, SoundsAskedForWhileTheDeviceOpensStartOnceItIsOpen) {
    AudioClipPtr music = AudioClip::Load("Sounds/背景");
    AudioClipPtr click = AudioClip::Load("Sounds/按钮");
    if (!music || !click) GTEST_SKIP() << "sounds not generated in this build";
    AudioDriver driver("dummy");
    std::promise<void> gate;
    // share() is needed because std::function wants a copyable callable and a plain std::future
    // can only be moved.
    auto b = SdlMixerBackend::Open([held = gate.get_future().share()] { held.wait(); });
    ASSERT_EQ(b->device(), SdlMixerBackend::Device::Opening);

    const int loop = b->Play(*music, 0.5f, true, 0);
    const int paused = b->Play(*music, 1, false, 1);
    b->SetPaused(paused, true);
    const int stopped = b->Play(*click, 1, false, 0);
    b->Stop(stopped);
    // Over before the device opens: a short sound is not played late.
    AudioClip blip = *click;
    blip.length = 0.005f;
    const int over = b->Play(blip, 1, false, 0);
    EXPECT_TRUE(loop && paused && stopped && over) << "every sound gets its voice at once";
    EXPECT_EQ(b->playingCount(), 0);
    // 20 ms pass against the blip's 5 ms length, so it is over before the gate opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    gate.set_value();
    b->WaitForDevice();
    if (b->device() != SdlMixerBackend::Device::Open) GTEST_SKIP() << "no dummy audio driver";
    // Four sounds were asked for; the stopped one and the blip drop out. A paused voice still
    // counts as playing.
    EXPECT_EQ(b->playingCount(), 2) << "the loop and the paused sound";
    b->Stop(loop);
    b->Stop(paused);
    EXPECT_EQ(b->playingCount(), 0) << "their voices kept the ids Play gave";
    EXPECT_GT(b->Play(*click, 1, false, 0), 0);
}

}  // namespace
}  // namespace engine
