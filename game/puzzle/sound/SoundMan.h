// The sound-effect player: effects by name from
// "Sounds/", gated by the sound-effect switch, and the vibration gated by
// its switch. Get() finds the player or makes one.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioSource;
}

class SoundMan : public engine::Component {
public:
    bool bgMusic = true;
    bool shake = true;
    bool keypadTone = true;

    static engine::Ref<SoundMan> instance;
    static SoundMan* Get();
    // Play / PlayOneShot at full volume on the player Get() finds or makes.
    static void PlayEffect(const std::string& name);
    static void PlayEffectOnce(const std::string& name);

    // Replaces what the source plays.
    void Play(const std::string& name, float volume, float time);
    // Once over the current sound ("coin" always at full volume).
    void PlayOneShot(const std::string& name, float volumeScale);
    void ShakePlay();
    void Stop();
    void setShake(bool value) { shake = value; }
    void setKeypadTone(bool value) { keypadTone = value; }
    void setBgMusic(bool value) { bgMusic = value; }

    void Awake() override;

private:
    engine::Ref<engine::AudioSource> source_;
};
