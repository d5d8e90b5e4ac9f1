// Sounds through the audio device with SDL_mixer. The device opens on a
// worker thread (it can take a good part of a second), so the first frame
// never waits for it: sounds asked for meanwhile wait and start once it is
// open, at the place they would have reached by then (a loop goes on where
// it would be; a short sound that would be over is dropped). Opening fails
// soft: with no device (or SDL_AUDIODRIVER naming none that works) the
// backend logs once and plays nothing, like the null backend.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Starts opening the device and returns at once. `beforeDevice` runs
    // on the worker first (tests hold the device back with it).
    static std::unique_ptr<SdlMixerBackend> Open(std::function<void()> beforeDevice = {});
    ~SdlMixerBackend() override;

    int Play(const AudioClip& clip, float volume, bool loop, float startTime) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    const char* name() const override { return "SDL_mixer"; }

    enum class Device { Opening, Open, Failed };
    Device device() const { return Device(state_.load(std::memory_order_acquire)); }
    // Waits for the worker and starts the waiting sounds (tests, shutdown).
    void WaitForDevice();
    // Voices sounding on the device now.
    int playingCount();

private:
    SdlMixerBackend() = default;
    using Clock = std::chrono::steady_clock;
    struct Voice {
        int channel;
        Mix_Chunk* chunk;   // what the channel plays
        Mix_Chunk* offset;  // a view into a cached chunk for a start time, owned
    };
    // A sound asked for before the device was open.
    struct Waiting {
        int id;
        std::string file;
        float length, volume, startTime;
        bool loop, paused;
        double played;            // seconds it would have played so far
        Clock::time_point since;  // since when it plays (not paused)
    };
    struct Link {
        SdlMixerBackend* owner;
    };
    void OpenDevice();
    // On the main thread once the worker is done: the waiting sounds start.
    void Activate();
    bool Ready();
    Waiting* FindWaiting(int voice);
    int Start(int id, const std::string& file, float volume, bool loop, float startTime);
    Voice* Find(int voice);
    void Sweep();
    Mix_Chunk* Chunk(const std::string& file);

    std::atomic<int> state_{int(Device::Opening)};
    bool activated_ = false;
    std::thread worker_;
    std::shared_ptr<Link> link_;
    std::vector<Waiting> waiting_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Voice> voices_;
    int next_ = 1;
    int frameBytes_ = 4;
    int rate_ = 44100;
};

}  // namespace engine
