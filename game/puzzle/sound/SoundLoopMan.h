// The background-music player: one looping source that
// follows the music switch.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioSource;
}

class SoundLoopMan : public engine::Component {
public:
    bool isBgMusic = true;

    static engine::Ref<SoundLoopMan> instance;
    static SoundLoopMan* Get();

    void Play(const std::string& name, float volume, float time);
    // Off pauses the music; on starts "背景" again from the beginning.
    void SetState(bool isOn);
    void PlayOneShot(const std::string& name, float volumeScale);
    void Stop();

    void Awake() override;

private:
    engine::Ref<engine::AudioSource> source_;
};
