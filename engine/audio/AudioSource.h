// Plays clips on an object, as the game's sound players use it:
//  - Play() starts `clip` from the start time (set_time before Play, else
//    0), replacing whatever the source was playing;
//  - PlayOneShot(clip, scale) plays over it at volume x scale and leaves
//    the main clip, its time and isPlaying alone;
//  - loop repeats the clip; a clip that is not looped ends by itself;
//  - Pause() keeps the position, UnPause() goes on from it, Stop() ends
//    everything (one-shots too) and rewinds;
//  - a null clip plays nothing; assigning another clip stops the old one.
// The source's clock runs on unscaled time, like audio on a device.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Position in the main clip, seconds.
    float time() const { return time_; }
    void set_time(float seconds);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    int oneShotCount() const { return int(oneShots_.size()); }

    // Advances the clock by `dt` (Update does it with the unscaled delta).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        int voice;
        float scale;
        float left;  // seconds until it ends
    };
    float Effective(float scale = 1) const;
    void StopVoices();

    State state_ = State::Stopped;
    float time_ = 0, start_ = 0;
    int voice_ = 0;
    AudioClipPtr playing_;
    float appliedVolume_ = -1;
    bool paused_ = false;  // Pause() holds the one-shots too
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
