// Sounds through the audio device with SDL_mixer. Opening fails soft: with
// no device (or SDL_AUDIODRIVER naming none that works) Open logs and
// returns null, and the game stays on the null backend.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;

    int Play(const AudioClip& clip, float volume, bool loop, float startTime) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    const char* name() const override { return "SDL_mixer"; }

private:
    SdlMixerBackend() = default;
    struct Voice {
        int channel;
        Mix_Chunk* chunk;   // what the channel plays
        Mix_Chunk* offset;  // a view into a cached chunk for a start time, owned
    };
    Voice* Find(int voice);
    void Sweep();
    Mix_Chunk* Chunk(const std::string& file);
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Voice> voices_;
    int next_ = 1;
    int frameBytes_ = 4;
    int rate_ = 44100;
};

}  // namespace engine
