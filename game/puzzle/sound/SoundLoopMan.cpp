/*
 * Plays looping music through one audio source kept for the whole game. Get() returns the
 * registered player or builds one, and its Awake takes the source that the other methods use.
 * isBgMusic gates Play, while one-shots pass regardless of it.
 */
#include "game/puzzle/sound/SoundLoopMan.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "game/puzzle/sound/detail/SoundPlayer.h"

ENGINE_REGISTER_COMPONENT(SoundLoopMan);

engine::Ref<SoundLoopMan> SoundLoopMan::instance;

SoundLoopMan* SoundLoopMan::Get() { return puzzle_detail::FindOrCreateSoundPlayer<SoundLoopMan>("SoundLoopMan"); }

void SoundLoopMan::Awake() {
    engine::AudioSource* source = puzzle_detail::RegisterSoundPlayer(this);
    // A duplicate leaves here with source_ still null, and that null is what keeps it silent in
    // the methods below.
    if (!source) return;
    source_ = source;
}

void SoundLoopMan::Play(const std::string& name, float volume, float time) {
    if (!isBgMusic || !source_) return;
    source_->clip = engine::AudioClip::Load("Sounds/" + name);
    source_->loop = true;
    source_->volume = volume;
    source_->set_time(time);
    source_->Play();
}

void SoundLoopMan::SetState(bool isOn) {
    // Stored before the source check, so the switch is remembered even by a player that has no
    // source.
    isBgMusic = isOn;
    if (!source_) return;
    if (!isOn) {
        source_->Pause();
        return;
    }
    source_->clip = engine::AudioClip::Load("Sounds/背景");
    source_->loop = true;
    // Volume and position are reset because an earlier Play may have left, say, 0.4 and 1.5 on the
    // shared source.
    source_->volume = 1;
    source_->set_time(0);
    source_->Play();
}

void SoundLoopMan::PlayOneShot(const std::string& name, float volumeScale) {
    if (source_) source_->PlayOneShot(engine::AudioClip::Load("Sounds/" + name), volumeScale);
}

void SoundLoopMan::Stop() {
    if (source_) source_->Stop();
}
