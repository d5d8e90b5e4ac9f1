// The silent backend: records every call so tests can see what the game
// played, and which voices are still going.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    struct Call {
        Kind kind;
        int voice = 0;
        std::string clip;  // resource name
        float volume = 0;
        bool loop = false;
        float startTime = 0;
    };
    struct Voice {
        int id = 0;
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool paused = false;
    };

    int Play(const AudioClip& clip, float volume, bool loop, float startTime) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    const char* name() const override { return "null"; }

    const std::vector<Call>& calls() const { return calls_; }
    // Voices started and not stopped (a voice also ends on its own in a
    // real device; here only the source's Stop ends it).
    const std::vector<Voice>& voices() const { return voices_; }
    // Resource names of the clips started, in order.
    std::vector<std::string> played() const;
    void ClearCalls() { calls_.clear(); }

    // Installs a fresh null backend and returns it.
    static NullAudioBackend& Install();

private:
    std::vector<Call> calls_;
    std::vector<Voice> voices_;
    int next_ = 1;
};

}  // namespace engine
