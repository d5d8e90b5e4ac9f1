// Where sounds go. The null backend (default; tests) records what played;
// the SDL_mixer backend plays through the audio device. Voices are
// fire-and-forget: the AudioSource keeps its own clock, the backend only
// starts, stops, pauses and changes the volume of what it was told.
#pragma once
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `volume` (0..1) from `startTime` seconds. Returns a
    // voice id, 0 when nothing plays.
    virtual int Play(const AudioClip& clip, float volume, bool loop, float startTime) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual const char* name() const = 0;

    static AudioBackend& Current();
    // Takes over `backend` (null: back to a fresh null backend).
    static void Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
